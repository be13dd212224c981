#include "app/service_paths.h"
#include "tests/app/model_fixtures.h"
#include "platform/registry.h"
#include "tests/app/app_test_main.h"
#include "tests/app/message_box_catcher.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr QFileDevice::Permissions createdPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser
    | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::ExeOther;

} // namespace

class ServicePathsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { dir.reset(new QTemporaryDir); }

    void rootFromTheSettingsIgnoresTheFile()
    {
        const QString config = dir->filePath("broken.json");
        TestSupport::writeFile(config, "{ not json");
        const QString root = dir->filePath("a/b/models");
        setServiceValues(config, root);

        MessageBoxCatcher catcher;
        QCOMPARE(QString::fromStdString(models_root_path()), root);
        QCOMPARE(catcher.boxes.size(), 0);
        QCOMPARE(config_file_path(), config);

        setServiceValues(QString(), root);
        QCOMPARE(config_file_path(), root + "/config.json");
    }

    // A models folder whose disk is gone is not made again on the disk beneath:
    // only an installation makes one.
    void missingRootIsNotMade()
    {
        const QString root = dir->filePath("a/b/models");
        setServiceValues(QString(), root);
        QCOMPARE(QString::fromStdString(models_root_path()), root);
        QCOMPARE(config_file_path(), root + "/config.json");
        QVERIFY(!QFileInfo::exists(dir->filePath("a")));

        make_models_folder(root.toStdString());
        QVERIFY(QFileInfo(root).isDir());
        QCOMPARE(QFileInfo(root).permissions(), createdPermissions);
    }

    void existingRootKeepsItsPermissions()
    {
        const QString root = dir->filePath("models");
        QDir().mkpath(root);
        const auto own = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                         | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        QFile::setPermissions(root, own);
        setServiceValues(QString(), root);
        QCOMPARE(QString::fromStdString(models_root_path()), root);
        make_models_folder(root.toStdString());
        QCOMPARE(QFileInfo(root).permissions(), own);
    }

    void rootFromTheConfigFile()
    {
        const QString config = dir->filePath("config.json");
        const QString root = dir->filePath("elsewhere/models");
        TestSupport::writeFile(config, R"({"models-root-path": ")" + root.toUtf8() + R"("})");
        setServiceValues(config, QString());
        QCOMPARE(QString::fromStdString(models_root_path()), root);
    }

    void defaultRootWhenTheFileNamesNone()
    {
        const QString config = dir->filePath("config.json");
        TestSupport::writeFile(config, R"({"server": {}})");
        setServiceValues(config, QString());

        QCOMPARE(models_root_path(), std::string("/var/lib/BRAMO/Quelmo/models"));
    }

    void unusableConfigFile_data()
    {
        QTest::addColumn<QByteArray>("document");   // a null array: no file at all
        QTest::addColumn<QString>("error");
        QTest::newRow("missing") << QByteArray() << "unexpected end of input";
        QTest::newRow("empty") << QByteArray("") << "unexpected end of input";
        QTest::newRow("not JSON") << QByteArray("models-root-path=x") << "parse_error";
        QTest::newRow("comment") << QByteArray("/* */ {}") << "parse_error";
        QTest::newRow("array") << QByteArray(R"(["models-root-path"])") << "with array";
        QTest::newRow("number as root") << QByteArray(R"({"models-root-path": 5})")
                                        << "type must be string, but is number";
    }
    void unusableConfigFile()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, error);
        const QString config = dir->filePath("config.json");
        if (!document.isNull())
            TestSupport::writeFile(config, document);
        setServiceValues(config, QString());

        MessageBoxCatcher catcher;
        QCOMPARE(models_root_path(), std::string());
        QCOMPARE(catcher.boxes.size(), 1);
        QVERIFY(catcher.boxes[0].text.startsWith("Error parsing " + config + " "));
        QVERIFY2(catcher.boxes[0].text.contains(error), qPrintable(catcher.boxes[0].text));
        QCOMPARE(config_file_path(), config);
    }

    void neitherValueSet()
    {
        setServiceValues(QString(), QString());
        MessageBoxCatcher catcher;
        QCOMPARE(models_root_path(), std::string());
        QCOMPARE(config_file_path(), QString("/config.json"));
        QCOMPARE(catcher.boxes.size(), 0);
    }

private:
    std::unique_ptr<QTemporaryDir> dir;
};

HARBELL_APP_TEST_MAIN(ServicePathsTest)
#include "service_paths_test.moc"
