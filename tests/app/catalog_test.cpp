/*
 * Checks how load_catalog turns a Workloads.json document into a sorted list of Workload records
 * and how it reports faults. Each row writes its document into one temporary folder, condenses the
 * result with summary and counts the dialogs that MessageBoxCatcher records. Entries dropped
 * without a word, blanked workloads and sorting are told apart from faults, which stop the reading
 * and raise one critical dialog. Other slots call parse_workload, decode_hex and ModelFile::url
 * directly. The last slot loads the catalog bundled in the program's resources, which must be
 * registered first, and checks that its files agree wherever workloads share them.
 */
#include "app/catalog.h"
#include "app/program_resources.h"
#include "tests/app/app_test_main.h"
#include "tests/app/message_box_catcher.h"
#include "tests/support/sandbox.h"

#include <QResource>
#include <QTemporaryDir>

#include <map>
#include <set>

namespace {

// "tag/name:file,file" per workload, "; " between them.
QString summary(const std::vector<Workload>& catalog)
{
    // Each workload becomes "tag/name:" followed by its file names joined by commas. A workload
    // with no tag, named w, holding one file named kept reads "/w:kept", and one with no files
    // reads "/w:". Workloads appear in the order load_catalog returned them.
    QStringList workloads;
    for (const Workload& workload : catalog) {
        QStringList files;
        for (const GNN::ModelFile& file : workload.models)
            files << QString::fromStdString(file.filename);
        workloads << QString::fromStdString(workload.tag + "/" + workload.name) + ":"
                         + files.join(',');
    }
    return workloads.join("; ");
}

// Two small valid workloads, placed before a faulty one to show which entries survive a fault.
const QByteArray aWorkload = R"({"type":"t","name":"a","models":[]})";
const QByteArray bWorkload = R"({"type":"t","name":"b","models":[]})";

// Puts the given file entry as the only model of workload w, after b and a in document order. A
// clean load reads "/a:; /b:; /w:..." because the result is sorted, while a faulty one keeps only
// what came before w.
QByteArray withFile(const QByteArray& file)
{
    return R"([{"type":"t","name":"b","models":[]},{"type":"t","name":"a","models":[]},)"
           R"({"type":"t","name":"w","models":[)"
           + file + "]}]";
}

} // namespace

class CatalogTest : public QObject
{
    Q_OBJECT

private slots:
    void documents_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("error");   // part of the dialog's text; empty: no dialog

        // Malformed file entries are dropped without a dialog: non-objects, an empty object, a
        // kind spelled in capitals or not known, a missing or empty file name, and a zero size.
        // Only the entry named kept remains.
        QTest::newRow("dropped files")
            << QByteArray(R"([{"type":"t","name":"w","models":[null,{},[],)"
                          R"({"kind":"UNET","filename":"upper","size":1},)"
                          R"({"kind":"bogus","filename":"bogus","size":1},)"
                          R"({"kind":"vae","size":1},{"kind":"vae","filename":"","size":1},)"
                          R"({"kind":"vae","filename":"zero","size":0},)"
                          R"({"kind":"vae","filename":"kept","size":5}]}])")
            << "/w:kept" << "";
        // A file without a size is dropped too, yet its workload stays in the list with no files.
        QTest::newRow("every file dropped keeps the workload")
            << QByteArray(R"([{"type":"t","name":"w","models":[{"kind":"vae","filename":"f"}]}])")
            << "/w:" << "";
        // With no type the whole workload comes back blank, name and tag included, rather than
        // being left out or reported.
        QTest::newRow("no type gives an empty workload")
            << QByteArray(R"([{"name":"n","models":[]}])") << "/:" << "";
        // A models value that is not an array blanks the workload the same way, losing even its
        // tag x.
        QTest::newRow("models not an array")
            << QByteArray(R"([{"type":"t","name":"n","tag":"x","models":{}}])") << "/:" << "";
        QTest::newRow("element not an object") << QByteArray("[5]") << "/:" << "";
        // A top-level object yields an empty catalog and no dialog.
        QTest::newRow("top level not an array")
            << QByteArray(R"({"type":"t","name":"n","models":[]})") << "" << "";
        // Tag is compared first, then name, byte by byte. A missing tag equals an empty one. Among
        // the untagged names, a space (0x20) sorts below X, and S (0x53) sorts below a (0x61). The
        // tag A precedes sparo.
        QTest::newRow("sorted by tag, then name, byte-wise")
            << QByteArray(R"([{"type":"t","name":"x","tag":"sparo","models":[]},)"
                          R"({"type":"t","name":"SDXL","models":[]},)"
                          R"({"type":"t","name":"SD 1.5","models":[]},)"
                          R"({"type":"t","name":"a","tag":"","models":[]},)"
                          R"({"type":"t","name":"b","tag":"A","models":[]}])")
            << "/SD 1.5:; /SDXL:; /a:; A/b:; sparo/x:" << "";
        // A null or empty urls value is taken as no URLs, not as a fault.
        QTest::newRow("empty urls")
            << withFile(R"({"kind":"vae","filename":"f","size":1,"urls":null},)"
                        R"({"kind":"vae","filename":"g","size":1,"urls":[]})")
            << "/a:; /b:; /w:f,g" << "";
        // Dots inside a name are kept; the loop further down shows that names made only of dots
        // are refused.
        QTest::newRow("dots inside a name")
            << withFile(R"({"kind":"vae","filename":"..v1..5.gguf","size":1})") << "/a:; /b:; /w:..v1..5.gguf" << "";
        // Bytes beyond ASCII pass through into the file name unchanged.
        QTest::newRow("letters beyond ASCII") << withFile("{\"kind\":\"vae\",\"filename\":\"\xc3\xbc\xc2\xa0x\",\"size\":1}")
                                              << "/a:; /b:; /w:\xc3\xbc\xc2\xa0x" << "";

        const QString kept = "/b:; /a:";   // read before the fault, in document order
        // Each fault below raises one dialog carrying the JSON library's type message and stops
        // the reading. Workloads before w survive, unsorted, while w and anything after it are
        // lost.
        QTest::newRow("size as a string")
            << withFile(R"({"kind":"vae","filename":"f","size":"12"})") << kept
            << "type must be number, but is string";
        QTest::newRow("size as a boolean")
            << withFile(R"({"kind":"vae","filename":"f","size":true})") << kept
            << "type must be number, but is boolean";
        QTest::newRow("kind as a number")
            << withFile(R"({"kind":3,"filename":"f","size":1})") << kept
            << "type must be string, but is number";
        QTest::newRow("file as a string") << withFile(R"("f")") << kept
                                          << "type must be object, but is string";
        QTest::newRow("sha2 as a number")
            << withFile(R"({"kind":"vae","filename":"f","size":1,"sha2":1})") << kept
            << "type must be string, but is number";
        QTest::newRow("urls as a string")
            << withFile(R"({"kind":"vae","filename":"f","size":1,"urls":"u"})") << kept
            << "type must be object, but is string";
        QTest::newRow("url as a number")
            << withFile(R"({"kind":"vae","filename":"f","size":1,"urls":{"RegRu":1}})") << kept
            << "type must be string, but is number";
        // A null type is a fault, unlike a missing one, and the workload a that follows it is
        // never read.
        QTest::newRow("type null")
            << "[" + bWorkload + R"(,{"type":null,"models":[]},)" + aWorkload + "]" << "/b:"
            << "type must be string, but is null";
        QTest::newRow("name as a number")
            << "[" + bWorkload + R"(,{"type":"t","name":1,"models":[]}])" << "/b:"
            << "type must be string, but is number";
        QTest::newRow("tag null") << "[" + bWorkload + R"(,{"type":"t","tag":null,"models":[]}])"
                                  << "/b:" << "type must be string, but is null";
        // A size must fit an unsigned 64-bit count: 1e30 is too large and -5 is below zero. Each
        // is reported with the number as the library prints it.
        QTest::newRow("size beyond 64 bits")
            << withFile(R"({"kind":"vae","filename":"f","size":1e30})") << kept << "number out of range: 1e+30";
        QTest::newRow("size negative")
            << withFile(R"({"kind":"vae","filename":"f","size":-5})") << kept << "number out of range: -5";
        // As written in the catalog; the dialog quotes the name the same way. A NUL
        // would end the path early: "..\u0000.gguf" is the kind folder's parent.
        for (const char* name : {"../../escape", "..", ".", "/etc/passwd", "sub/name", "sub\\\\name",
                                 "..\\u0000.gguf", "\\u0000", "name\\u0000", "tab\\tname", "line\\nfeed",
                                 "unit\\u001fseparator", "delete\x7f", "next\xc2\x85line"}) {
            // The row title carries the name as escaped in the JSON source, and the expected
            // dialog quotes that same spelling. Path separators, names made only of dots, NULs and
            // control characters are all refused.
            QTest::addRow("file name %s", name)
                << withFile(R"({"kind":"vae","filename":")" + QByteArray(name) + R"(","size":1})") << kept
                << "not a plain name inside its kind folder: \"" + QString::fromUtf8(name) + "\"";
        }
        // min_gb must fit an int: 1e20 does not, and a string is refused. Both end the reading
        // after b.
        QTest::newRow("min_gb beyond int")
            << "[" + bWorkload + R"(,{"type":"t","min_gb":1e20,"models":[]}])" << "/b:"
            << "number out of range: 1e+20";
        QTest::newRow("min_gb as a string")
            << "[" + bWorkload + R"(,{"type":"t","min_gb":"8","models":[]}])" << "/b:"
            << "type must be number, but is string";

        // A syntax fault anywhere discards the whole catalog. The parser accepts no comments and
        // no second value after the first.
        QTest::newRow("syntax error") << QByteArray(R"([{"type":"t",]})") << "" << "parse_error";
        QTest::newRow("comment") << QByteArray("// catalog\n[]") << "" << "parse_error";
        QTest::newRow("text after the value") << QByteArray("[] []") << "" << "parse_error";
        // An empty file is reported as an unexpected end of input.
        QTest::newRow("empty") << QByteArray() << "" << "unexpected end of input";
        // Three hundred nested arrays exceed the nesting limit and are refused before any workload
        // is read.
        QTest::newRow("nested too deep")
            << QByteArray(300, '[') + QByteArray(300, ']') << "" << "nested deeper";
    }
    // Each row rewrites the same Workloads.json in the shared folder.
    void documents()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, expected);
        QFETCH(QString, error);
        const QString path = dir.filePath("Workloads.json");
        TestSupport::writeFile(path, document);

        MessageBoxCatcher catcher;
        const std::vector<Workload> catalog = load_catalog(path);
        QCOMPARE(summary(catalog), expected);
        if (error.isEmpty()) {
            QCOMPARE(catcher.boxes.size(), 0);
            return;
        }
        // A fault gives exactly one critical dialog titled Error. Its text starts with the file's
        // path and then holds the library's message.
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].title, QString("Error"));
        QCOMPARE(catcher.boxes[0].icon, QMessageBox::Critical);
        QVERIFY2(catcher.boxes[0].text.startsWith("Error parsing " + path + " "),
                 qPrintable(catcher.boxes[0].text));
        QVERIFY2(catcher.boxes[0].text.contains(error), qPrintable(catcher.boxes[0].text));
    }

    // A missing file is reported like an empty one, as an unexpected end of input, and yields no
    // workloads.
    void unreadableFile()
    {
        MessageBoxCatcher catcher;
        QVERIFY(load_catalog(dir.filePath("missing.json")).empty());
        QCOMPARE(catcher.boxes.size(), 1);
        QVERIFY(catcher.boxes[0].text.contains("unexpected end of input"));
    }

    // Reads one workload straight from parsed JSON, without a file or dialogs.
    void fieldsAreRead()
    {
        const auto document = nlohmann::json::parse(R"({
            "type": "SDXL", "name": "n", "tag": "t", "description": "d", "min_gb": 7.9,
            "constrains": {"width": {"min": 1}}, "context": [1],
            "models": [{"kind": "lora", "filename": "f", "size": 1.5e3,
                        "sha2": "00ff10ABcd", "urls": {"RegRu": "r", "HuggingFace": "h"},
                        "other": 1}]})");
        const Workload workload = parse_workload(document);
        QCOMPARE(workload.type, std::string("SDXL"));
        QCOMPARE(workload.description, std::string("d"));
        // min_gb 7.9 is cut to 7, and a true value further down reads as 1, while a string is
        // refused in documents.
        QCOMPARE(workload.min_gb, 7);
        // constrains and context are kept as the raw JSON values.
        QCOMPARE(workload.constrains, document["constrains"]);
        QCOMPARE(workload.context, document["context"]);
        QCOMPARE(workload.models.size(), std::size_t(1));
        const GNN::ModelFile& file = workload.models[0];
        QCOMPARE(file.kind, ModelKind::lora);
        // A size written as 1.5e3 is accepted because it is a whole number, 1500.
        QCOMPARE(file.size, std::uint64_t(1500));
        // The hex text fills the first five of the 32 digest bytes, in either letter case, and
        // leaves the rest zero.
        const std::array<std::uint8_t, 32> sha2{0x00, 0xff, 0x10, 0xab, 0xcd};
        QVERIFY(file.sha2 == sha2);
        // The key other is ignored, and both url entries are kept.
        QCOMPARE(file.urls.size(), std::size_t(2));
        QCOMPARE(parse_workload(nlohmann::json::parse(R"({"type":"t","min_gb":true,"models":[]})"))
                     .min_gb,
                 1);
    }

    void decodeHex_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Two hex digits make one byte, the first digit being the high half.
        QTest::newRow("digits") << QByteArray("00ff7a") << QByteArray("\x00\xff\x7a", 3);
        QTest::newRow("either case") << QByteArray("aBcD") << QByteArray("\xab\xcd");
        // Each non-hex character is read as digit 0: "zg" gives 0x00 and "1x" gives 0x10.
        QTest::newRow("other characters count as 0") << QByteArray("zg1x") << QByteArray("\x00\x10", 2);
        // An odd last digit takes 0 as its low half, so "abc" gives 0xab, 0xc0.
        QTest::newRow("lone last digit") << QByteArray("abc") << QByteArray("\xab\xc0");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void decodeHex()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, bytes);
        const std::string decoded = decode_hex(text.toStdString());
        // The explicit size keeps embedded zero bytes in the comparison.
        QCOMPARE(QByteArray(decoded.data(), static_cast<int>(decoded.size())), bytes);
    }

    void url_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Keys are visited in std::map byte order. url(true) prefers the key listed first in this
        // row and otherwise falls back to url(false)'s choice. url(false) gives the first other
        // key in map order, or the only key there is. With DigitalOcean present, it sorts first
        // and is chosen.
        QTest::newRow("both") << QStringList{"RegRu", "HuggingFace"} << "HuggingFace" << "RegRu";
        QTest::newRow("three, first other in order")
            << QStringList{"RegRu", "HuggingFace", "DigitalOcean"} << "DigitalOcean" << "RegRu";
        QTest::newRow("only RegRu") << QStringList{"RegRu"} << "RegRu" << "RegRu";
        QTest::newRow("only HuggingFace") << QStringList{"HuggingFace"} << "HuggingFace"
                                          << "HuggingFace";
        // The preferred key must match exactly: lowercase regru counts as any other key, and Z
        // sorts before it because uppercase bytes are lower.
        QTest::newRow("names match exactly") << QStringList{"regru", "Z"} << "Z" << "Z";
        // With no URLs both calls give an empty string.
        QTest::newRow("none") << QStringList{} << "" << "";
    }
    void url()
    {
        QFETCH(QStringList, sources);
        QFETCH(QString, first);
        QFETCH(QString, second);
        GNN::ModelFile file;
        // Each URL is its own key name, so the returned string shows which entry was chosen.
        for (const QString& source : sources)
            file.urls[source.toStdString()] = source.toStdString();
        QCOMPARE(QString::fromStdString(file.url(false)), first);
        QCOMPARE(QString::fromStdString(file.url(true)), second);
    }

    // registerProgramResources must run before the resource path can be opened, and the catalog is
    // expected to be stored zlib-compressed in the bundle.
    void shippedCatalog()
    {
        registerProgramResources();
        QCOMPARE(QResource(":/Workloads.json").compressionAlgorithm(), QResource::ZlibCompression);

        MessageBoxCatcher catcher;
        const std::vector<Workload> catalog = load_catalog(":/Workloads.json");
        QCOMPARE(catcher.boxes.size(), 0);
        // Six workloads are expected: five untagged ones, then the one tagged sparo, because the
        // tag sorts first.
        QCOMPARE(catalog.size(), std::size_t(6));
        for (std::size_t i = 0; i < catalog.size(); ++i)
            QCOMPARE(catalog[i].tag, std::string(i < 5 ? "" : "sparo"));
        // The order must agree with workload_less across the whole list.
        QVERIFY(std::is_sorted(catalog.begin(), catalog.end(), workload_less));
        QVERIFY(std::any_of(catalog.begin(), catalog.end(),
                            [](const Workload& w) { return w.name == "Z-Image-Turbo Q4_K"; }));

        // A file shared by workloads is one file: every row of it must agree.
        std::map<std::string, const GNN::ModelFile*> byName;
        std::set<std::string> shared;
        for (const Workload& workload : catalog) {
            QVERIFY(!workload.models.empty());
            for (const GNN::ModelFile& file : workload.models) {
                // Each bundled file has exactly two sources: a HuggingFace URL, and a second URL
                // made of the same path under another prefix.
                QCOMPARE(file.urls.size(), std::size_t(2));
                const std::string hf = file.urls.at("HuggingFace");
                QVERIFY(hf.rfind("https://huggingface.co/", 0) == 0);
                QCOMPARE(file.urls.at("RegRu"),
                         "https://hf-mirror.com/" + hf.substr(std::string("https://huggingface.co/").size()));
                QVERIFY(file.sha2 != decltype(file.sha2){});
                // emplace keeps the first row for a file name and returns it with added false on
                // any later row, which must then agree field by field.
                const auto [known, added] = byName.emplace(file.filename, &file);
                if (added)
                    continue;
                shared.insert(file.filename);
                QCOMPARE(known->second->size, file.size);
                QCOMPARE(known->second->kind, file.kind);
                QVERIFY(known->second->sha2 == file.sha2);
                QVERIFY(known->second->urls == file.urls);
            }
        }
        // At least this one file is shared, so the agreement checks above are exercised.
        QVERIFY(shared.count("ae.safetensors"));
    }

private:
    // One temporary folder serves all slots; documents overwrites the same file in it for each
    // row.
    QTemporaryDir dir;
};

// Runs the slots inside the sandbox with a live application, so load_catalog's dialogs can be
// caught.
HARBELL_APP_TEST_MAIN(CatalogTest)
#include "catalog_test.moc"
