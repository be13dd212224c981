/*
 * Tests reading and writing config.json: the ServerConfig record's JSON form, read_config_json
 * with its dialogs and .bak copies, settings_from_config_json, build_config_json with its models
 * list, and update_config_json, which writes the user's changes on top of what the file holds now.
 * init gives each slot a fresh temporary folder, points the machine-scope config setting at
 * config.json inside it, and opens a ModelStore over an empty models folder, where put creates
 * files so workloads count as present. The usual order is to read the file, convert it into a
 * ServerConfig kept as the baseline, change a copy, and call update_config_json with both, so it
 * can tell the user's changes from others'. Further slots compare parse_json with the nlohmann
 * library and check depth limits and file-system failures.
 */
#include "app/config_json.h"
#include "tests/app/model_fixtures.h"
#include "app/json_input.h"
#include "platform/registry.h"
#include "tests/app/app_test_main.h"
#include "tests/app/message_box_catcher.h"
#include "tests/support/sandbox.h"
#include "tests/support/tmpfs_mount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using nlohmann::json;

namespace {

// Only name and models are set; tag, constrains and context keep their defaults.
Workload workload(const std::string& name, std::vector<GNN::ModelFile> models)
{
    Workload w;
    w.name = name;
    w.models = std::move(models);
    return w;
}

} // namespace

class ConfigJsonTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs init before every slot, so no slot sees another's file, setting or models.
    // read_config_json and update_config_json take no path, so the setting is the only way the
    // path reaches them.
    void init()
    {
        dir.reset(new QTemporaryDir);
        configPath = dir->filePath("config.json");
        setConfigValue(configPath);
        QDir().mkpath(dir->filePath("models"));
        store.reset(new ModelStore(dir->filePath("models").toStdString()));
    }

    void serverRecord()
    {
        // The record's default reserves 0.1, but a file without max-vram reads as 0.0: an absent
        // key means no reservation, not the default.
        QCOMPARE(ServerConfig().max_vram, -0.1);
        QCOMPARE(ServerConfig::from_json(json::object()).max_vram, 0.0);

        // max-vram is text: leading spaces and the unit after the number are ignored, so "  -2.5
        // GB" reads as -2.5.
        const json server = json::parse(R"({
            "default-model": "d", "listen-ip": "0.0.0.0", "listen-port": 8000,
            "offload-to-cpu": false, "mmap": true, "free-after": 20, "delay-init": false,
            "max-vram": "  -2.5 GB", "lora-model-dir": "l", "own": [1]})");
        const ServerConfig config = ServerConfig::from_json(server);
        QCOMPARE(config.default_model, std::string("d"));
        QCOMPARE(config.listen_ip, std::string("0.0.0.0"));
        QCOMPARE(config.listen_port, 8000);
        QVERIFY(!config.offload_to_cpu);
        QVERIFY(config.mmap);
        QCOMPARE(config.free_after, 20);
        QVERIFY(!config.delay_init);
        QCOMPARE(config.max_vram, -2.5);
        QCOMPARE(config.lora_model_dir, std::string("l"));

        // The value is written back with six decimals, "-2.500000". The key own is carried
        // through, so once max-vram is restored the written object equals the input.
        json written = config.to_json();
        QCOMPARE(written["max-vram"], json("-2.500000"));
        QCOMPARE(written["own"], json::parse("[1]"));
        written["max-vram"] = "  -2.5 GB";
        QCOMPARE(written, server);

        // A zero max_vram leaves the key out, which reads back as 0.
        ServerConfig none = config;
        none.max_vram = 0;
        QVERIFY(!none.to_json().contains("max-vram"));
        QCOMPARE(ServerConfig::from_json(none.to_json()).max_vram, 0.0);
        QCOMPARE(ServerConfig().to_json()["max-vram"], json("-0.100000"));
        // Below the printed precision: no reservation, as it reads back.
        ServerConfig tiny;
        tiny.max_vram = -4e-7;
        QVERIFY(!tiny.to_json().contains("max-vram"));
    }

    // An older file with the server keys at the top level is still read, and its models and
    // models-root-path keys do not end up in extra.
    void flatFile()
    {
        TestSupport::writeFile(configPath, R"({"listen-port": 8000, "models": [{"name": "old"}],
                                              "models-root-path": "/x"})");
        ServerConfig settings;
        QVERIFY(settings_from_config_json(read_config_json(), settings));
        QCOMPARE(settings.listen_port, 8000);
        QVERIFY(settings.extra.is_null());

        // build_config_json writes only the server object from the settings. Every key the file
        // lacked gets its default, and an empty catalog adds no models key.
        const json document = build_config_json(settings, {}, *store);
        const json expected = json::parse(R"({"server": {
            "default-model": "Z-Image-Turbo Q4_K", "listen-ip": "127.0.0.1", "listen-port": 8000,
            "offload-to-cpu": true, "mmap": true, "free-after": 0, "delay-init": true,
            "lora-model-dir": "lora"}})");
        QCOMPARE(document, expected);
    }

    // Keys the program does not manage stay where they are, in the "server"
    // object and at the top, across a write of the user's change.
    void keysOfOthersAreKept()
    {
        TestSupport::writeFile(configPath, R"({"server": {"listen-port": 1, "queue": {"size": 4}},
                                              "models-root-path": "/x"})");
        ServerConfig read;
        QVERIFY(settings_from_config_json(read_config_json(), read));
        ServerConfig settings = read;
        settings.listen_port = 2;
        // update_config_json returns true when it writes, and refreshes settings from the result,
        // so extra now holds queue.
        QVERIFY(update_config_json(read, settings, {}, store.get()));
        const json written = json::parse(TestSupport::readFile(configPath).toStdString());
        QCOMPARE(written, json::parse(R"({"server": {"listen-port": 2, "queue": {"size": 4}},
                                          "models-root-path": "/x"})"));
        QCOMPARE(settings.listen_port, 2);
        QCOMPARE(settings.extra["queue"], json::parse(R"({"size": 4})"));
    }

    // The file as another program left it after the window read it, and what the
    // window writes over it: the user's changes and the models list on top,
    // everything else as that program wrote it.
    void editsOfOthersAreKept_data()
    {
        QTest::addColumn<QByteArray>("readFile");       // what the window read
        QTest::addColumn<QByteArray>("othersFile");     // what another program wrote then
        QTest::addColumn<int>("userIdle");              // the user's idle minutes; -1: untouched
        QTest::addColumn<bool>("withModels");           // a complete workload on disk
        QTest::addColumn<QByteArray>("expected");       // empty: nothing written

        const QByteArray read = R"({"server": {"listen-port": 1000, "default-model": "A", "free-after": 5}})";
        const QByteArray others = R"({"server": {"listen-port": 8000, "default-model": "B", "free-after": 5,
                                                 "threads": 4}, "note": "mine"})";
        // With no change from the user nothing is written, even though the file differs from what
        // was read.
        QTest::newRow("user touched nothing") << read << others << -1 << false << QByteArray();
        // The user changed only free-after, so only that key replaces the other program's value;
        // its port, default model, threads and note stay.
        QTest::newRow("user changed the idle time")
            << read << others << 20 << false
            << QByteArray(R"({"server": {"listen-port": 8000, "default-model": "B", "free-after": 20,
                                         "threads": 4}, "note": "mine"})");
        // When both changed the same key, the user's value wins.
        QTest::newRow("user and others changed the same key")
            << read << QByteArray(R"({"server": {"listen-port": 1000, "default-model": "A", "free-after": 9}})")
            << 20 << false
            << QByteArray(R"({"server": {"listen-port": 1000, "default-model": "A", "free-after": 20}})");
        // A complete workload adds a models list, and that alone is reason to write.
        QTest::newRow("only the models list changed")
            << read << others << -1 << true
            << QByteArray(R"({"server": {"listen-port": 8000, "default-model": "B", "free-after": 5,
                                         "threads": 4}, "note": "mine", "models": [{"name": "Done", "vae": "vae/v"}]})");
        // Keys the record fills in are left out as the file leaves them out.
        QTest::newRow("a sparse file stays sparse")
            << QByteArray(R"({"server": {"listen-port": 1000}})") << QByteArray(R"({"server": {"listen-port": 1000}})")
            << 20 << false << QByteArray(R"({"server": {"listen-port": 1000, "free-after": 20}})");
        // Reported when read; its default goes in with the next write.
        QTest::newRow("a key its reader could not take")
            << QByteArray(R"({"server": {"listen-port": "x"}})") << QByteArray(R"({"server": {"listen-port": "x"}})")
            << 20 << false << QByteArray(R"({"server": {"listen-port": 1234, "free-after": 20}})");
        // On write, an older flat file's keys are moved under server, while its top-level key note
        // stays at the top.
        QTest::newRow("an older flat file")
            << QByteArray(R"({"listen-port": 1000, "note": 1})") << QByteArray(R"({"listen-port": 1000, "note": 1})")
            << 20 << false << QByteArray(R"({"server": {"listen-port": 1000, "free-after": 20}, "note": 1})");
        // Left untouched, the flat file is not rewritten into the newer shape.
        QTest::newRow("an older flat file, untouched")
            << QByteArray(R"({"listen-port": 1000, "note": 1})") << QByteArray(R"({"listen-port": 1000, "note": 1})")
            << -1 << false << QByteArray();
    }
    void editsOfOthersAreKept()
    {
        QFETCH(QByteArray, readFile);
        QFETCH(QByteArray, othersFile);
        QFETCH(int, userIdle);
        QFETCH(bool, withModels);
        QFETCH(QByteArray, expected);
        MessageBoxCatcher catcher;
        // The window reads one file, then another program overwrites it before the update.
        TestSupport::writeFile(configPath, readFile);
        ServerConfig read;
        QVERIFY(settings_from_config_json(read_config_json(), read));
        TestSupport::writeFile(configPath, othersFile);
        ServerConfig settings = read;
        if (userIdle >= 0)
            settings.free_after = userIdle;
        std::vector<Workload> catalog;
        if (withModels) {
            put("vae/v", 3);
            catalog.push_back(workload("Done", {modelFile(ModelKind::vae, "v", 3)}));
        }

        // The return value tells whether the file was written. When nothing is expected, the other
        // program's bytes must remain exactly as they were.
        QCOMPARE(update_config_json(read, settings, catalog, store.get()), !expected.isEmpty());
        if (expected.isEmpty()) {
            QCOMPARE(TestSupport::readFile(configPath), othersFile);
            return;
        }
        const json written = json::parse(expected.toStdString());
        // The text must match config_json_text of the expected document exactly, layout included.
        QCOMPARE(TestSupport::readFile(configPath), config_json_text(written));
        // The window goes on with what the file holds.
        QCOMPARE(settings.to_json(), ServerConfig::from_json(written.at("server")).to_json());
    }

    // Of a models folder that is missing nothing is known: the file's list stays.
    void withoutTheModelsFolderTheListStays()
    {
        const QByteArray file = R"({"models": [{"name": "Kept"}], "server": {"listen-port": 1000}})";
        TestSupport::writeFile(configPath, file);
        ServerConfig read;
        QVERIFY(settings_from_config_json(read_config_json(), read));
        const std::vector<Workload> catalog = {workload("Other", {})};
        ServerConfig settings = read;
        // With a null store and no change there is nothing to write, even though the catalog
        // differs from the list.
        QVERIFY(!update_config_json(read, settings, catalog, nullptr));
        QCOMPARE(TestSupport::readFile(configPath), file);
        settings.listen_port = 2000;
        // A real change is written, while the file's models list is kept as it was.
        QVERIFY(update_config_json(read, settings, catalog, nullptr));
        QCOMPARE(json::parse(TestSupport::readFile(configPath).toStdString()),
                 json::parse(R"({"models": [{"name": "Kept"}], "server": {"listen-port": 2000}})"));
    }

    void withoutContent_data()
    {
        QTest::addColumn<QByteArray>("document");   // a null array: no file
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("empty file") << QByteArray("");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("empty object") << QByteArray(" {} ");
        // An empty array, unlike [1] in badInput, counts as no content rather than a type fault.
        QTest::newRow("empty array") << QByteArray("[]");
    }
    void withoutContent()
    {
        QFETCH(QByteArray, document);
        if (!document.isNull())
            TestSupport::writeFile(configPath, document);
        MessageBoxCatcher catcher;
        ServerConfig settings;
        settings.listen_port = 77;
        // Without content the function returns false, leaves every setting as it was and raises no
        // dialog.
        QVERIFY(!settings_from_config_json(read_config_json(), settings));
        QCOMPARE(settings.listen_port, 77);
        QCOMPARE(catcher.boxes.size(), 0);
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("usable");    // the settings come from it
        QTest::addColumn<int>("port");
        QTest::addColumn<double>("maxVram");

        // Rows with usable false make the whole file unusable: syntax faults, a top level that is
        // not an object, a file over max_json_bytes, nesting that is too deep, or a number beyond
        // a double.
        QTest::newRow("not JSON") << QByteArray(R"({"server": {)") << "parse_error" << false << 0 << 0.0;
        QTest::newRow("comment") << QByteArray("{} // x") << "parse_error" << false << 0 << 0.0;
        QTest::newRow("number at the top") << QByteArray("42") << "type must be object, but is number"
                                           << false << 0 << 0.0;
        QTest::newRow("string at the top") << QByteArray(R"("s")")
                                           << "type must be object, but is string" << false << 0 << 0.0;
        QTest::newRow("array at the top") << QByteArray("[1]") << "type must be object, but is array"
                                          << false << 0 << 0.0;
        // The string alone is max_json_bytes long, so the surrounding object pushes the file over
        // the limit.
        QTest::newRow("huge") << QByteArray(R"({"a":")") + QByteArray(max_json_bytes, 'x') + "\"}"
                              << "larger than" << false << 0 << 0.0;
        QTest::newRow("deep") << "{\"a\":" + QByteArray(1000, '[') + QByteArray(1000, ']') + "}"
                              << "nested deeper" << false << 0 << 0.0;
        QTest::newRow("number beyond a double")
            << QByteArray(R"({"server": {"listen-port": 9, "free-after": 1e400}})") << "number overflow"
            << false << 0 << 0.0;

        // Rows with usable true lose only the faulty key, which keeps its default (port 1234,
        // max-vram 0.0), while the rest is still read. Here max-vram "-1" gives -1.
        QTest::newRow("port as a string")
            << QByteArray(R"({"server": {"listen-port": "8000", "max-vram": "-1"}})")
            << "type must be number, but is string" << true << 1234 << -1.0;
        QTest::newRow("max-vram as a number")
            << QByteArray(R"({"server": {"listen-port": 9, "max-vram": -2}})")
            << "type must be string, but is number" << true << 9 << 0.0;
        QTest::newRow("port out of range")
            << QByteArray(R"({"server": {"listen-port": 1e20, "free-after": 5}})")
            << "number out of range" << true << 1234 << 0.0;
        QTest::newRow("port beyond 64 bits")
            << QByteArray(R"({"server": {"listen-port": 99999999999999999999, "max-vram": "-1"}})")
            << "number out of range" << true << 1234 << -1.0;
        // Numbers that name no port are taken as one of the wrong type would be.
        QTest::newRow("port above the highest")
            << QByteArray(R"({"server": {"listen-port": 70000, "max-vram": "-1"}})")
            << "number out of range: 70000" << true << 1234 << -1.0;
        // 65535 is refused as well, as are 0 and -5, each reported with the number.
        QTest::newRow("port 65535") << QByteArray(R"({"server": {"listen-port": 65535}})")
                                    << "number out of range: 65535" << true << 1234 << 0.0;
        // This row uses the older flat layout, and its max-vram is still read.
        QTest::newRow("port zero") << QByteArray(R"({"listen-port": 0, "max-vram": "-1"})")
                                   << "number out of range: 0" << true << 1234 << -1.0;
        QTest::newRow("port negative") << QByteArray(R"({"server": {"listen-port": -5}})")
                                       << "number out of range: -5" << true << 1234 << 0.0;
        QTest::newRow("flag as a string")
            << QByteArray(R"({"server": {"listen-port": 9, "mmap": "yes"}})")
            << "type must be boolean, but is string" << true << 9 << 0.0;
        // A server value that is not an object loses all server keys, yet the file still counts as
        // usable.
        QTest::newRow("server as a number") << QByteArray(R"({"server": 5})")
                                            << "type must be object, but is number" << true << 1234 << 0.0;
        QTest::newRow("server as an array") << QByteArray(R"({"server": [1]})")
                                            << "type must be object, but is array" << true << 1234 << 0.0;
        // Text that holds no number gives max-vram 0 without any dialog.
        QTest::newRow("max-vram not a number")
            << QByteArray(R"({"server": {"listen-port": 9, "max-vram": "lots"}})") << "" << true << 9
            << 0.0;
    }
    void badInput()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, error);
        QFETCH(bool, usable);
        QFETCH(int, port);
        QFETCH(double, maxVram);
        TestSupport::writeFile(configPath, document);

        MessageBoxCatcher catcher;
        const json read = read_config_json();
        ServerConfig settings;
        QCOMPARE(settings_from_config_json(read, settings), usable);
        if (usable) {
            QCOMPARE(settings.listen_port, port);
            QCOMPARE(settings.max_vram, maxVram);
            QVERIFY(settings.to_json().is_object());
        }
        // Every fault gives exactly one dialog, whose text starts with the file's path.
        QCOMPARE(catcher.boxes.size(), error.isEmpty() ? 0 : 1);
        if (!error.isEmpty()) {
            QVERIFY(catcher.boxes[0].text.startsWith("Error parsing " + configPath + " "));
            QVERIFY2(catcher.boxes[0].text.contains(error), qPrintable(catcher.boxes[0].text));
        }
        // Reading never touches the user's file; one it cannot use, wholly or in
        // part, is kept whole: the next write holds the defaults.
        QCOMPARE(TestSupport::readFile(configPath), document);
        // A .bak copy holding the document's exact bytes exists only when a fault was reported.
        QCOMPARE(QFile::exists(configPath + ".bak"), !error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(TestSupport::readFile(configPath + ".bak"), document);
    }

    // The program's parser gives the library's value, or its exception with the
    // same text, for documents of every kind.
    void parseAsTheLibrary_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Covers every JSON type, including an unsigned value at the top of the 64-bit range and
        // nested empty containers.
        QTest::newRow("every type") << QByteArray(R"({"s": "\u0416\n", "i": -3, "u": 18446744073709551615,
            "f": 2.5e-3, "t": true, "n": null, "a": [[], {}, [1, [2, {"x": []}]], "e": {}})");
        // With a repeated key, the program's parser must keep the same value the library keeps.
        QTest::newRow("repeated key") << QByteArray(R"({"k": 1, "k": {"deep": [2]}, "j": 3})");
        QTest::newRow("scalar") << QByteArray(" 7 ");
        QTest::newRow("list of objects") << QByteArray(R"([{"a": 1}, {"b": [{"c": 2}]}, {}])");
        QTest::newRow("trailing value") << QByteArray("{} {}");
        QTest::newRow("comment") << QByteArray("[1] /* x */");
        QTest::newRow("cut short") << QByteArray(R"({"a": [1, )");
        QTest::newRow("bad number") << QByteArray("[01]");
        QTest::newRow("number overflow") << QByteArray("[1e400]");
        QTest::newRow("invalid UTF-8") << QByteArray("[\"\xff\"]");
        QTest::newRow("empty") << QByteArray("");
    }
    void parseAsTheLibrary()
    {
        QFETCH(QByteArray, text);
        std::string expected;
        json library;
        try {
            // Each parser's exception text is kept; an empty expected string means the library
            // accepted the text.
            library = json::parse(text.cbegin(), text.cend());
        } catch (const json::exception& e) {
            expected = e.what();
        }
        try {
            const json ours = parse_json(text);
            // If only the program's parser accepts the text, the library's message fails the
            // check.
            QVERIFY2(expected.empty(), expected.c_str());
            QCOMPARE(ours, library);
            // Comparing the dumps also catches a number stored as another kind, which == treats as
            // equal when the values match.
            QCOMPARE(ours.dump(), library.dump());
        } catch (const json::exception& e) {
            QCOMPARE(std::string(e.what()), expected);
        }
    }

    // Values inside 256 containers are taken, one more level is refused, and a
    // document as deep as the size limit allows is refused without exhausting
    // the stack.
    void depthLimit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("taken");
        // arrays(3, "1") gives "[[[1]]]".
        const auto arrays = [](int levels, const QByteArray& inside) {
            return QByteArray(levels, '[') + inside + QByteArray(levels, ']');
        };
        // objects(2) gives {"k":{"k":1}}: levels-1 openers, one innermost object holding 1, then
        // levels closers.
        const auto objects = [](int levels) {
            return QByteArray("{\"k\":").repeated(levels - 1) + "{\"k\":1" + QByteArray(levels, '}');
        };
        // Containers around a value are counted. 256 arrays around 1 are accepted and 257 are not,
        // but 257 arrays whose innermost one is empty put that empty array inside only 256 and are
        // accepted.
        QTest::newRow("256 arrays") << arrays(256, "1") << true;
        QTest::newRow("257 arrays") << arrays(257, "1") << false;
        QTest::newRow("256 objects") << objects(256) << true;
        QTest::newRow("257 objects") << objects(257) << false;
        QTest::newRow("257 arrays, the last one empty") << arrays(257, "") << true;
        QTest::newRow("258 arrays, the last one empty") << arrays(258, "") << false;
        // An unclosed document of max_json_bytes brackets must fail on depth, not on end of input,
        // so the limit is hit while descending.
        QTest::newRow("as deep as the size limit") << QByteArray(max_json_bytes, '[') << false;
        // max_json_bytes/2 of each bracket, max_json_bytes bytes in all.
        QTest::newRow("closed, as deep as the size limit")
            << arrays(max_json_bytes / 2, "") << false;
    }
    void depthLimit()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, taken);
        try {
            parse_json(text);
            QVERIFY(taken);
        } catch (const std::length_error& e) {
            QVERIFY(!taken);
            QCOMPARE(std::string(e.what()), std::string("document nested deeper than 256 levels"));
        }
    }

    void modelsList()
    {
        // Files on disk, sized as the catalog says; l2 and x are never created.
        put("unet/u", 10);
        put("lora/l1", 5);
        put("vae/v", 3);
        put("vae/v2", 4);
        Workload shown = workload("Shown", {modelFile(ModelKind::unet, "u", 10), modelFile(ModelKind::lora, "l1", 5),
                                            modelFile(ModelKind::lora, "l2", 5), modelFile(ModelKind::unknown, "x", 1),
                                            modelFile(ModelKind::vae, "v", 3), modelFile(ModelKind::vae, "v2", 4)});
        shown.tag = "sparo";
        shown.constrains = json::parse(R"({"width": {"max": 2048}})");
        shown.context = json::array();
        // Default and Hidden list the same files, and their unet is missing.
        std::vector<Workload> catalog = {
            workload("Default", {modelFile(ModelKind::unet, "missing", 10), modelFile(ModelKind::vae, "v", 3)}),
            workload("Hidden", {modelFile(ModelKind::unet, "missing", 10), modelFile(ModelKind::vae, "v", 3)}),
            shown,
        };
        ServerConfig settings;
        settings.default_model = "Default";

        // Default is listed with only its vae, while Hidden, identical but not the default, is
        // left out. Shown keeps its tag and constrains but not its empty context, lists only the
        // lora on disk, drops the unknown kind, and of its two vae files writes the last, v2.
        const json models = build_config_json(settings, catalog, *store)["models"];
        QCOMPARE(models, json::parse(R"([
            {"name": "Default", "vae": "vae/v"},
            {"name": "Shown", "tag": "sparo", "constrains": {"width": {"max": 2048}},
             "model": "unet/u", "loras": ["lora/l1"], "vae": "vae/v2"}])"));

        settings.default_model = "none of them";
        catalog.pop_back();
        // With no workload to list, the models key is absent rather than an empty array.
        QVERIFY(!build_config_json(settings, catalog, *store).contains("models"));
    }

    void textForm()
    {
        ServerConfig settings;
        settings.default_model = "Ж";
        settings.max_vram = 0;
        put("vae/v", 3);
        const QByteArray text =
            config_json_text(build_config_json(settings, {workload("Ж", {modelFile(ModelKind::vae, "v", 3)})}, *store));
        // The written text uses two-space indents and sorted keys, writes non-ASCII characters raw
        // rather than escaped, has no trailing newline, and leaves max-vram out for 0.
        QCOMPARE(text, QByteArray("{\n"
                                  "  \"models\": [\n"
                                  "    {\n"
                                  "      \"name\": \"Ж\",\n"
                                  "      \"vae\": \"vae/v\"\n"
                                  "    }\n"
                                  "  ],\n"
                                  "  \"server\": {\n"
                                  "    \"default-model\": \"Ж\",\n"
                                  "    \"delay-init\": true,\n"
                                  "    \"free-after\": 0,\n"
                                  "    \"listen-ip\": \"127.0.0.1\",\n"
                                  "    \"listen-port\": 1234,\n"
                                  "    \"lora-model-dir\": \"lora\",\n"
                                  "    \"mmap\": true,\n"
                                  "    \"offload-to-cpu\": true\n"
                                  "  }\n"
                                  "}"));
    }

    void writtenOnlyWhenDifferent()
    {
        ServerConfig read;
        ServerConfig settings;
        // No file: all of the settings.
        QVERIFY(update_config_json(read, settings, {}, store.get()));
        const QByteArray first = TestSupport::readFile(configPath);
        QCOMPARE(first, config_json_text(build_config_json(settings, {}, *store)));
        // The same settings a second time write nothing.
        QVERIFY(!update_config_json(read, settings, {}, store.get()));

        // An equal document in another layout is left as it is.
        const QByteArray compact = QByteArray::fromStdString(json::parse(first.toStdString()).dump());
        TestSupport::writeFile(configPath, compact);
        QVERIFY(!update_config_json(read, settings, {}, store.get()));
        QCOMPARE(TestSupport::readFile(configPath), compact);

        settings.listen_port = 4321;
        QVERIFY(update_config_json(read, settings, {}, store.get()));
        QVERIFY(TestSupport::readFile(configPath).contains("\"listen-port\": 4321"));
        // No temporary or backup file is left beside config.json; the models folder is not counted
        // under QDir::Files.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"config.json"});
    }

    // A file that cannot be read or written is told with the system's reason and
    // left as it is; one that cannot be read is not taken for a missing one.
    void failedAccess_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("failure");
        // A missing parent folder, or a plain file where the folder should be, makes writing fail.
        // A folder at the file's path, or a file without read permission, makes reading fail.
        QTest::newRow("no such folder") << "no/such/folder/config.json" << "Error writing";
        QTest::newRow("a file for its folder") << "plain/config.json" << "Error writing";
        QTest::newRow("a folder in its place") << "folder/config.json" << "Error reading";
        QTest::newRow("no read permission") << "locked/config.json" << "Error reading";
    }
    void failedAccess()
    {
        QFETCH(QString, config);
        QFETCH(QString, failure);
        const QString path = dir->filePath(config);
        const QByteArray content = R"({"server": {"listen-port": 5}})";
        if (config.startsWith("plain/"))
            TestSupport::writeFile(dir->filePath("plain"), "a file");
        if (config.startsWith("folder/"))
            QDir().mkpath(path);
        if (config.startsWith("locked/")) {
            // The owner's read bit does not stop root, so the row is skipped there.
            if (geteuid() == 0)
                QSKIP("root reads any file");
            TestSupport::writeFile(path, content);
            // With write permission alone the file exists but cannot be read.
            QFile::setPermissions(path, QFileDevice::WriteOwner);
        }
        setConfigValue(path);
        // The folder's listing is taken now, to show later that nothing was created or left
        // behind.
        const QStringList before = QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        QString error;
        ServerConfig settings;
        // An unreadable file stops the update with an Error reading message, so update_config_json
        // reads before it writes.
        QVERIFY(!update_config_json(ServerConfig(), settings, {}, store.get(), &error));
        QVERIFY2(error.startsWith(failure + " " + path + ": "), qPrintable(error));
        // The 3 counts the space and the ": " around the path, so the system's reason must not be
        // empty.
        QVERIFY2(error.size() > failure.size() + path.size() + 3, qPrintable(error));
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (failure == "Error reading") {
            MessageBoxCatcher catcher;
            // read_config_json gives null for an unreadable file and reports it once, with the
            // same text as the update.
            QVERIFY(read_config_json().is_null());
            QCOMPARE(catcher.boxes.size(), 1);
            QCOMPARE(catcher.boxes[0].text, error);
            // Read permission is restored to confirm the content was kept.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (QFileInfo(path).isFile())
                QCOMPARE(TestSupport::readFile(path), content);
        } else {
            QString written;
            // write_config_json reports the same message when the folder cannot take the file.
            QVERIFY(!write_config_json(json::object(), &written));
            QCOMPARE(written, error);
        }
    }

    // What is not a regular file is never read: a FIFO would hold the start, a
    // device give no end or nothing. It is told like an unreadable file, kept
    // from being replaced, and not copied.
    void notARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("link to /dev/null") << "null";
    }
    void notARegularFile()
    {
        QFETCH(QString, kind);
        // Either a FIFO at the path or a symbolic link to the device.
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(configPath).constData(), 0600), 0);
        else
            QVERIFY(QFile::link("/dev/" + kind, configPath));
        const QString expected = "Error reading " + configPath + ": Not a regular file";
        MessageBoxCatcher catcher;
        ServerConfig settings;
        // Such a path counts as no settings, with one dialog naming the reason.
        QVERIFY(!settings_from_config_json(read_config_json(), settings));
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].text, expected);
        QString error;
        QVERIFY(!update_config_json(ServerConfig(), settings, {}, store.get(), &error));
        QCOMPARE(error, expected);
        // The link itself stays and is not replaced by a regular file.
        QCOMPARE(QFileInfo(configPath).isSymLink(), kind != "fifo");
        // QDir::System also lists the FIFO, and no .bak appears as it would for a rejected regular
        // file.
        QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList({"config.json", "models"}));
    }

    // On a full disk the bytes stop short of the file: it keeps what it held, and
    // the system's reason is told. The copy of a rejected file fares the same.
    void fullDisk()
    {
        const QString disk = dir->filePath("disk");
        // A 64 KiB tmpfs at disk gives a file system that can be filled.
        const TestSupport::TmpfsMount small(disk, 64 * 1024);
        if (!small.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        const QString path = disk + "/config.json";
        const QByteArray content = R"({"server": {"listen-port": 5}})";
        TestSupport::writeFile(path, content);
        TestSupport::writeFile(path + ".bak", "the last rejected file");
        setConfigValue(path);
        QFile filler(disk + "/filler");
        // Unbuffered makes each write reach the file system, so the loop ends as soon as a write
        // reports no space.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(4096, 'f')) > 0) {
        }
        filler.close();

        QString error;
        ServerConfig settings;
        settings.listen_port = 4321;
        // The update must fail with the system's reason and leave the old bytes in place.
        QVERIFY(!update_config_json(ServerConfig(), settings, {}, store.get(), &error));
        QCOMPARE(error, "Error writing " + path + ": No space left on device");
        const QByteArray kept = TestSupport::readFile(path);
        // Reading a broken file needs a .bak copy, which cannot be made on the full disk, so the
        // previous .bak must survive.
        TestSupport::writeFile(path, "{broken");
        QVERIFY(read_config_json(true).is_null());
        const QByteArray backup = TestSupport::readFile(path + ".bak");
        const QStringList files = QDir(disk).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(kept, content);
        QCOMPARE(backup, QByteArray("the last rejected file"));
        // Hidden is included so that any leftover temporary file would show; only the three files
        // may remain.
        QCOMPARE(files, QStringList({"config.json", "config.json.bak", "filler"}));
    }

private:
    // The path is stored at machine scope under the key config. sync stores it at once, before the
    // code under test reads it.
    static void setConfigValue(const QString& path)
    {
        auto settings = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        settings->setValue("config", path);
        settings->sync();
    }

    // Creates kind/name under the store root. resize sets the size without writing content, which
    // is enough for the file to be listed as present.
    void put(const QString& relative, qint64 size)
    {
        QFile file(QString::fromStdString(store->root) + "/" + relative);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }

    // Recreated by init before each slot.
    std::unique_ptr<QTemporaryDir> dir;
    QString configPath;
    std::unique_ptr<ModelStore> store;
};

HARBELL_APP_TEST_MAIN(ConfigJsonTest)
#include "config_json_test.moc"
