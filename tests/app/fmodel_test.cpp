/*
 * Tests the two-level item model that puts a catalog's workloads under groups, with a check column
 * and a status column, over a model store rooted in a temporary folder. Before each test, init()
 * makes a fresh folder, store, four-workload catalog and model, so files written by one test never
 * reach another. put() writes files of a set size under that folder, which the model reads back as
 * download state, and check() ticks a workload by its catalog row. The tests then read row counts,
 * check states and their notices, status text and dot colour, and the download and delete lists
 * with their byte totals.
 */
#include "app/catalog.h"
#include "tests/app/model_fixtures.h"
#include "app/fmodel.h"
#include "app/program_resources.h"
#include "tests/app/app_test_main.h"
#include "styles/modern_shadow.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

namespace {

// In this catalog the workloads with an empty tag form the first group and the one tagged "sparo"
// forms the second, as tree() checks.
Workload workload(const std::string& tag, const std::string& name,
                  std::vector<GNN::ModelFile> models)
{
    Workload w;
    w.tag = tag;
    w.name = name;
    w.models = std::move(models);
    return w;
}

// Keeps the model's order, so comparing with a QStringList checks the order as well as the names.
QStringList names(const std::vector<const GNN::ModelFile*>& files)
{
    QStringList result;
    for (const GNN::ModelFile* file : files)
        result << QString::fromStdString(file->filename);
    return result;
}

// At scale 1 the dot is 8 by 8 pixels, so (4, 4) lies inside it.
QColor dotColour(const QVariant& decoration)
{
    return decoration.value<QPixmap>().toImage().pixelColor(4, 4);
}

} // namespace

class FModelTest : public QObject
{
    Q_OBJECT

private slots:
    // The model is made last, after the store and the catalog whose addresses it is given.
    void init()
    {
        dir.reset(new QTemporaryDir);
        store.reset(new ModelStore(dir->path().toStdString()));
        // A and B share a VAE with C; E has no files.
        catalog = {
            workload("", "A", {modelFile(ModelKind::unet, "a.bin", 100), modelFile(ModelKind::vae, "shared.vae", 10)}),
            workload("", "B", {modelFile(ModelKind::unet, "b.bin", 50), modelFile(ModelKind::vae, "shared.vae", 10)}),
            workload("", "E", {}),
            workload("sparo", "C", {modelFile(ModelKind::llm, "c.bin", 20), modelFile(ModelKind::vae, "shared.vae", 10)}),
        };
        model.reset(new FModel(store.get(), &catalog));
    }

    void tree()
    {
        // Checks that index, parent and rowCount agree, for as long as this test runs, and reports
        // any fault as a test failure.
        QAbstractItemModelTester tester(model.get(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), 2);
        const QModelIndex main = model->index(0, 0);
        const QModelIndex sparo = model->index(1, 0);
        QVERIFY(!model->index(2, 0).isValid());
        QVERIFY(!model->index(-1, 0).isValid());
        // A group's name comes from its tag, not from its workloads: the empty tag shows as
        // "Vivenzo".
        QCOMPARE(model->data(main).toString(), QString("Vivenzo"));
        QCOMPARE(model->data(sparo).toString(), QString("BRAMO Sparo AI"));
        QCOMPARE(model->rowCount(main), 3);
        QCOMPARE(model->rowCount(sparo), 1);
        // Only column 0 has children, so a group's status cell has no rows.
        QCOMPARE(model->rowCount(model->index(0, 1)), 0);
        QCOMPARE(model->columnCount(main), 3);

        const QModelIndex c = model->index(0, 0, sparo);
        QCOMPARE(model->data(c).toString(), QString("C"));
        // C is row 0 under its group, and 3 is its position in `catalog`.
        QCOMPARE(model->data(c, Qt::UserRole + 1).toInt(), 3);
        QCOMPARE(model->parent(c), sparo);
        QVERIFY(!model->parent(sparo).isValid());
        // Only groups are auto-tristate, so their check state follows their workloads.
        QCOMPARE(model->flags(main), Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                                         | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate);
        QCOMPARE(model->flags(c), Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Model"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Status"));
        QVERIFY(!model->headerData(2, Qt::Horizontal).isValid());
        QCOMPARE(model->root_path(), dir->path());
    }

    void shippedCatalogGroups()
    {
        // The resources must be registered before ":/Workloads.json" can be loaded from them.
        registerProgramResources();
        const std::vector<Workload> shipped = load_catalog(":/Workloads.json");
        FModel shippedModel(store.get(), &shipped);
        QCOMPARE(shippedModel.rowCount(), 2);
        QCOMPARE(shippedModel.data(shippedModel.index(0, 0)).toString(), QString("Vivenzo"));
        QCOMPARE(shippedModel.rowCount(shippedModel.index(0, 0)), 5);
        QCOMPARE(shippedModel.rowCount(shippedModel.index(1, 0)), 1);
        // The names are read while Russian is active, and English is restored before any
        // comparison, so a failing QCOMPARE cannot leave later tests in Russian.
        BramoApplication::instance()->switchLanguage("ru");
        const QString russian[] = {shippedModel.data(shippedModel.index(0, 0)).toString(),
                                   shippedModel.data(shippedModel.index(1, 0)).toString()};
        BramoApplication::instance()->switchLanguage("en");
        QCOMPARE(russian[0], QString("Вивенцо | Vivenzo"));
        QCOMPARE(russian[1], QString("БРАМО Эспаро ИИ"));
        QCOMPARE(shippedModel.data(shippedModel.index(1, 0)).toString(), QString("BRAMO Sparo AI"));
    }

    void checks()
    {
        QSignalSpy toggled(model.get(), &FModel::check_toggled);
        QSignalSpy changed(model.get(), &FModel::dataChanged);
        const QModelIndex main = model->index(0, 0);
        const QModelIndex a = model->index(0, 0, main);
        QCOMPARE(model->data(main, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        // One ticked workload leaves its group partly checked, and the last dataChanged names the
        // group.
        QVERIFY(model->setData(a, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(model->data(a, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model->data(main, Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
        QVERIFY(changed.count() >= 1);
        QCOMPARE(changed.last().at(0).value<QModelIndex>(), main);

        // Setting a workload to the state it already has, or a group to PartiallyChecked, sends no
        // further check_toggled.
        QVERIFY(model->setData(a, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(model->setData(main, Qt::PartiallyChecked, Qt::CheckStateRole));
        QCOMPARE(toggled.count(), 1);

        // Clicking a partially checked group checks all of it, with one notice.
        QVERIFY(model->setData(main, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(toggled.count(), 2);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(model->data(model->index(row, 0, main), Qt::CheckStateRole).toInt(),
                     int(Qt::Checked));
        QCOMPARE(model->data(main, Qt::CheckStateRole).toInt(), int(Qt::Checked));

        // Only the check role can be set, and only on an index that exists.
        QVERIFY(!model->setData(a, Qt::Unchecked, Qt::EditRole));
        QVERIFY(!model->setData(model->index(5, 0, main), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!model->setData(QModelIndex(), Qt::Unchecked, Qt::CheckStateRole));

        changed.clear();
        // Clearing sends dataChanged but no check_toggled, so the count stays at 2.
        model->clear_checks();
        QCOMPARE(toggled.count(), 2);
        QCOMPARE(changed.count(), 4);   // three workloads and their group
        QCOMPARE(model->data(main, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }

    void statuses()
    {
        const QModelIndex main = model->index(0, 0);
        const QModelIndex a = model->index(0, 1, main);
        const QModelIndex b = model->index(1, 1, main);
        const QModelIndex e = model->index(2, 1, main);
        // With no files on disk a workload shows red "Not Loaded", and E, which has no files,
        // shows no text and a yellow dot.
        QCOMPARE(model->data(a).toString(), QString("Not Loaded"));
        QCOMPARE(dotColour(model->data(a, Qt::DecorationRole)), QColor(Qt::red));
        QCOMPARE(model->data(e).toString(), QString());
        QCOMPARE(dotColour(model->data(e, Qt::DecorationRole)), QColor(Qt::yellow));
        QCOMPARE(model->data(a, Qt::DecorationRole).value<QPixmap>().size(), QSize(8, 8));

        put("unet/a.bin", 100);
        put("vae/shared.vae", 10);
        QSignalSpy changed(model.get(), &FModel::dataChanged);
        model->refresh();
        // A is complete; B and C gained the VAE's bytes, but only A is ready.
        QCOMPARE(changed.count(), 3);
        // The first change reported is A's status cell.
        QCOMPARE(changed.first().at(0).value<QModelIndex>(), a);
        QCOMPARE(model->data(a).toString(), QString("Ready"));
        QCOMPARE(dotColour(model->data(a, Qt::DecorationRole)), QColor(Qt::green));
        QCOMPARE(model->data(b).toString(), QString("Not Loaded"));

        // A second refresh with nothing changed on disk sends no signal.
        changed.clear();
        model->refresh();
        QCOMPARE(changed.count(), 0);
    }

    // The dot grows with the scale as the text beside it does, and stays whole
    // below scale 1, where the room at its right is gone.
    void statusDotAtEveryScale()
    {
        const QModelIndex a = model->index(0, 1, model->index(0, 0));
        const QString before = QApplication::style()->objectName();
        // Puts the old style back even when a failed check leaves the test early.
        const auto restore = qScopeGuard([&] { QApplication::setStyle(before); });
        for (const double scale : {0.5, 1.0, 1.5, 2.0}) {
            // QApplication takes ownership of each style it is given.
            auto* look = new Bramo::Style::ModernShadow;
            look->setScale(scale);
            QApplication::setStyle(look);
            const QImage dot = model->data(a, Qt::DecorationRole).value<QPixmap>().toImage();
            // At scale 1.5 the side is 12, so the pixels tested are (6, 6) and (10, 6), and the
            // width may be larger than the side.
            const int side = int(std::lround(8 * scale));
            QCOMPARE(dot.height(), side);
            QVERIFY2(dot.width() >= side, qPrintable(QString::number(dot.width())));
            for (const QPoint& at : {QPoint(side / 2, side / 2), QPoint(side - 2, side / 2)})
                QVERIFY2(dot.pixelColor(at).red() > 200 && dot.pixelColor(at).alpha() > 100,
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(scale).arg(at.x()).arg(at.y())));
        }
    }

    void downloadList()
    {
        // Ticks A, B and E. Each file is listed once, in the order it first appears, so shared.vae
        // is not listed again for B, and E adds nothing.
        check(0);
        check(1);
        check(2);
        QCOMPARE(names(model->download_list()), (QStringList{"a.bin", "shared.vae", "b.bin"}));
        // Once shared.vae is complete it leaves the list, but a.bin at 90 of 100 bytes stays on
        // it.
        put("vae/shared.vae", 10);
        put("unet/a.bin", 90);
        QCOMPARE(names(model->download_list()), (QStringList{"a.bin", "b.bin"}));
        // First, the bytes still to fetch: 10 of a.bin plus 50 of b.bin. Second, the bytes already
        // there for the ticked workloads: 90 plus 10.
        QCOMPARE(model->totals(), (std::pair<qint64, qint64>(10 + 50, 90 + 10)));
    }

    void deleteList()
    {
        put("unet/a.bin", 100);
        put("unet/b.bin", 50);
        put("llm/c.bin", 20);
        put("vae/shared.vae", 10);
        // Only A is ticked, and B and C are both complete.
        check(0);
        // B and C, unchecked and complete, keep the VAE.
        QCOMPARE(names(model->delete_list()), QStringList{"a.bin"});
        // B is now short of its 50 bytes, but C is still complete and keeps shared.vae.
        put("unet/b.bin", 49);
        QCOMPARE(names(model->delete_list()), QStringList{"a.bin"});
        // Incomplete unchecked workloads protect nothing.
        put("llm/c.bin", 19);
        QCOMPARE(names(model->delete_list()), (QStringList{"a.bin", "shared.vae"}));
        // Ticking B adds b.bin, and the second total counts the listed files as they are on disk:
        // 100 + 10 + 49.
        check(1);
        QCOMPARE(names(model->delete_list()), (QStringList{"a.bin", "shared.vae", "b.bin"}));
        QCOMPARE(model->totals().second, qint64(100 + 10 + 49));
    }

    void fileLargerThanTheCatalogSays()
    {
        // b.bin is larger than its catalog size of 50, so it does not count as complete and stays
        // listed. It adds nothing to the bytes to fetch, so only shared.vae's 10 remain.
        put("unet/b.bin", 60);
        check(1);
        QCOMPARE(names(model->download_list()), (QStringList{"b.bin", "shared.vae"}));
        QCOMPARE(model->totals().first, qint64(10));
    }

    // A part as long as its file still has to be checked and named: the file
    // stays on the download list, with nothing left to fetch, and the part
    // counts toward deletion.
    void completePartIsStillToDownload()
    {
        // The part file is as long as a.bin's catalog size of 100.
        put("unet/a.bin.part", 100);
        put("vae/shared.vae", 10);
        check(0);
        QCOMPARE(names(model->download_list()), QStringList{"a.bin"});
        // Nothing is left to fetch, yet the part's 100 bytes count among those already there.
        QCOMPARE(model->totals(), (std::pair<qint64, qint64>(0, 100 + 10)));
        QCOMPARE(model->index(0, 1, model->index(0, 0)).data().toString(), QString("Not Loaded"));
    }

private:
    // The files are filled with zeros; only their size matters to the model. A failed QVERIFY here
    // returns only from put(), but still marks the test failed.
    void put(const QString& relative, qint64 size)
    {
        QFile file(dir->filePath(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }

    // Catalog rows 0 to 2 sit under group 0 at the same row, and row 3, C, is row 0 of group 1.
    void check(int catalogRow)
    {
        const QModelIndex group = model->index(catalogRow < 3 ? 0 : 1, 0);
        QVERIFY(model->setData(model->index(catalogRow < 3 ? catalogRow : 0, 0, group), Qt::Checked,
                               Qt::CheckStateRole));
    }

    // Members are destroyed in reverse order, so the model goes before the catalog and store it
    // was given, and the folder goes last.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ModelStore> store;
    std::vector<Workload> catalog;
    std::unique_ptr<FModel> model;
};

HARBELL_APP_TEST_MAIN(FModelTest)
#include "fmodel_test.moc"
