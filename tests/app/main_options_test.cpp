#include "tests/support/test_main.h"

#include <QProcess>

namespace {

struct Run
{
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
};

// The program either prints a list and exits, or goes on to its window, which
// this test does not wait for.
Run runProgram(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(HARBELL_EXECUTABLE, arguments);
    Run run;
    run.finished = process.waitForFinished(5000);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    return run;
}

} // namespace

class MainOptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void lists_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("heading");
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("resources") << QStringList{"--resources"} << QByteArray("Built-in resources:\n")
                                   << QByteArray("\n:/");
        QTest::newRow("resources and more") << QStringList{"--resources", "--styles", "x"}
                                            << QByteArray("Built-in resources:\n") << QByteArray("\n:/");
        QTest::newRow("styles") << QStringList{"--styles"} << QByteArray("Built-in styles:\n")
                                << QByteArray("\nFusion\n");
    }
    void lists()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, heading);
        QFETCH(QByteArray, entry);
        const Run run = runProgram(arguments);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.startsWith(heading), run.output.left(200).constData());
        QVERIFY(run.output.contains(entry));
        QVERIFY(run.output.endsWith("\n"));
    }

    void notOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("other case") << QStringList{"--Resources"};
        QTest::newRow("trailing blank") << QStringList{"--styles "};
        QTest::newRow("prefix") << QStringList{"x--styles"};
        QTest::newRow("second argument") << QStringList{"file.txt", "--resources"};
    }
    void notOptions()
    {
        QFETCH(QStringList, arguments);
        const Run run = runProgram(arguments);
        QVERIFY(!run.output.contains("Built-in"));
        if (run.finished)
            QCOMPARE(run.exitCode, 0);
    }
};

HARBELL_TEST_MAIN(MainOptionsTest)
#include "main_options_test.moc"
