// The frame logic on its own: metrics, hit testing, button tracking, pictures and
// the painted caption, with windows described by hand.
#include "gui/file_options_dialog.h"
#include "styles/native_frame.h"
#include "styles/native_frame_adapter.h"
#include "styles/native_frame_hooks.h"
#include "styles/style_pictures.h"
#include "styles/widget_properties.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_look.h"
#include "tests/support/test_main.h"

#include <QDialog>
#include <QMainWindow>
#include <QTemporaryDir>

#include <memory>

using namespace Bramo::Style;

// Qt Test suite that drives the native frame logic directly, using hand-filled WindowInfo and
// FrameRecord values instead of real window-system queries. It covers caption metrics per caption
// height, hit testing at window points, record creation, press/move/release button tracking, the
// repaint areas of button state changes, picture names, and the pixels of the painted caption and
// border. It also covers double-click commands and size limits. The caption metrics and the frame
// platform are global, so each test sets what it needs first and sets the platform back to nullptr
// before its local platform is destroyed. FrameCommand is registered as a metatype so that it can
// serve as a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(Bramo::Style::FrameCommand)

namespace {

// Every framed window in these tests sits here on screen; hitTestPoints adds this origin to window
// coordinates, because hitTest takes screen points.
const QPoint windowOrigin(100, 50);
// A width of 400 puts the button slots for caption height 23 at 293, 329 and 365 from the left,
// which the painting tests check.
const QSize windowSize(400, 300);

// Compares all seven metrics fields one by one, in the same order the captionMetrics data rows
// list them.
bool sameMetrics(const CaptionMetrics& a, const CaptionMetrics& b)
{
    return a.buttonHeight == b.buttonHeight && a.buttonWidth == b.buttonWidth
           && a.iconInset == b.iconInset && a.titleInsetWithIcon == b.titleInsetWithIcon
           && a.closeOffset == b.closeOffset && a.maximizeOffset == b.maximizeOffset
           && a.minimizeOffset == b.minimizeOffset;
}

// A normal, active, resizable window with caption, system menu, border and both min and max boxes;
// maximized keeps WindowInfo's default, and the tests set it where they need it.
WindowInfo framedInfo()
{
    WindowInfo info;
    info.rect = QRect(windowOrigin, windowSize);
    info.caption = info.systemMenu = info.border = info.sizable = true;
    info.minimizeBox = info.maximizeBox = true;
    info.active = true;
    return info;
}

// A record as a caption height of 23 and a 1-pixel border give it.
FrameRecord recordFor(QWidget* widget, const WindowInfo& info)
{
    FrameRecord record;
    record.widget = widget;
    record.info = info;
    // A window without a caption gets caption height 0, so no caption zone exists; the borderless
    // hit-test rows depend on this.
    record.captionHeight = info.caption ? 23 : 0;
    return record;
}

// The window system of the painting tests: a fixed title.
class ScriptedPlatform : public FramePlatform
{
public:
    bool windowInfo(const QWidget*, WindowInfo& out) const override
    {
        out = info;
        return true;
    }
    // The top thickness of 24 is the 1-pixel border plus the 23-pixel caption, which is why
    // paintCaption yields a 400 by 24 image.
    QMargins frameThickness(const WindowInfo&) const override { return QMargins(1, 24, 1, 1); }
    int captionHeight() const override { return 23; }
    QFont captionFont() const override { return QFont(); }
    QString windowText(const QWidget*) const override { return title; }

    WindowInfo info = framedInfo();
    QString title;
};

// The red channel is 15 times the picture's index in the 4 by 4 table, so the 16 colours run from
// 0 to 225, are all distinct and stay within 0..255; close hovered (3, 1) gives 15 * 13 = 195.
QColor pictureColor(int button, int column)
{
    return QColor(15 * (button * 4 + column), 100, 250);
}

// Every caption picture as a square of a colour of its own.
void writeCaptionPictures(const QString& folder)
{
    // Rows and columns follow the indexes that captionPixels_data uses: row 2 is the maximised
    // window's maximise picture, column 1 the hovered close, and column 3 every picture of an
    // inactive window.
    for (int button = 0; button < 4; ++button) {
        for (int column = 0; column < 4; ++column) {
            const QByteArray svg = QStringLiteral(
                                       "<svg xmlns='http://www.w3.org/2000/svg' width='16' "
                                       "height='16'><rect width='16' height='16' fill='%1'/></svg>")
                                       .arg(pictureColor(button, column).name())
                                       .toUtf8();
            TestSupport::writeFile(folder + '/' + Picture::captionButton[button][column], svg);
        }
    }
}

} // namespace

// Qt Test runs these slots in declared order, and each _data slot feeds the slot of the same name
// one row at a time. captionMetrics must come first, because it checks the untouched default
// metrics before any later test calls setCaptionMetrics.
class NativeFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void captionMetrics_data();
    void captionMetrics();
    void hitTestPoints_data();
    void hitTestPoints();
    void recordsOnlyForFramedWindows();
    void buttonTracking_data();
    void buttonTracking();
    void buttonStateRepaintArea();
    void pictureNames_data();
    void pictureNames();
    void captionPixels_data();
    void captionPixels();
    void titleStaysInItsRectangle();
    void borderLines();
    void doubleClickCommands_data();
    void doubleClickCommands();
    void limitsWithTheFrame();
};

void NativeFrameTest::captionMetrics_data()
{
    QTest::addColumn<int>("captionHeight");
    // In every row the width is twice the height and the close offset equals the width. Each
    // further offset adds the width plus 2 (34, 70, 106 for height 17), and the title inset is the
    // button height plus 10.
    QTest::addColumn<QVector<int>>("expected"); // height, width, inset, title, close, max, min
    QTest::newRow("23") << 23 << QVector<int>{17, 34, 5, 27, 34, 70, 106};
    QTest::newRow("20: button height 16") << 20 << QVector<int>{16, 32, 5, 26, 32, 66, 100};
    QTest::newRow("30: margin 4") << 30 << QVector<int>{22, 44, 5, 32, 44, 90, 136};
}

void NativeFrameTest::captionMetrics()
{
    // Before the first computation: the formulas for a button height of 16.
    const CaptionMetrics defaults{16, 32, 5, 26, 32, 66, 100};
    // This check runs for every data row, so it also shows that captionMetricsFor returns metrics
    // without storing them as the global ones.
    QVERIFY(sameMetrics(Bramo::Style::captionMetrics(), defaults));

    QFETCH(int, captionHeight);
    QFETCH(QVector<int>, expected);
    const CaptionMetrics metrics = captionMetricsFor(captionHeight);
    QCOMPARE((QVector<int>{metrics.buttonHeight, metrics.buttonWidth, metrics.iconInset,
                           metrics.titleInsetWithIcon, metrics.closeOffset,
                           metrics.maximizeOffset, metrics.minimizeOffset}),
             expected);
}

// The top-left rows bracket the corner zone: x + y of 9 or 10 still resizes from the corner, while
// 11 already lands on the system menu. With the height-23 metrics the button slots start at 293,
// 329 and 365, so x values 300, 340 and 380 fall into minimise, maximise and close.
void NativeFrameTest::hitTestPoints_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("point"); // window coordinates
    QTest::addColumn<int>("expected");

    QTest::newRow("normal: 2 inside the left edge") << "normal" << QPoint(2, 150) << int(PartLeft);
    QTest::newRow("normal: 5 down, 4 right") << "normal" << QPoint(4, 5) << int(PartTopLeft);
    QTest::newRow("normal: corner sum 10") << "normal" << QPoint(6, 4) << int(PartTopLeft);
    QTest::newRow("normal: corner sum 11") << "normal" << QPoint(7, 4) << int(PartSysMenu);
    QTest::newRow("normal: top edge") << "normal" << QPoint(200, 1) << int(PartTop);
    QTest::newRow("normal: caption") << "normal" << QPoint(200, 10) << int(PartCaption);
    QTest::newRow("normal: icon") << "normal" << QPoint(12, 12) << int(PartSysMenu);
    QTest::newRow("normal: close") << "normal" << QPoint(380, 12) << int(PartClose);
    QTest::newRow("normal: maximise") << "normal" << QPoint(340, 12) << int(PartMaxButton);
    QTest::newRow("normal: minimise") << "normal" << QPoint(300, 12) << int(PartMinButton);
    QTest::newRow("normal: client") << "normal" << QPoint(200, 150) << int(PartClient);
    QTest::newRow("normal: bottom edge") << "normal" << QPoint(200, 298) << int(PartBottom);
    QTest::newRow("normal: bottom-right") << "normal" << QPoint(398, 298) << int(PartBottomRight);
    QTest::newRow("normal: outside") << "normal" << QPoint(-1, 150) << int(PartNowhere);

    // A maximised window cannot be resized, so points that were edges become client or caption,
    // and only the outermost border line at x 0 counts as nowhere.
    QTest::newRow("maximised: left edge") << "maximised" << QPoint(2, 150) << int(PartClient);
    QTest::newRow("maximised: corner") << "maximised" << QPoint(4, 5) << int(PartCaption);
    QTest::newRow("maximised: top edge") << "maximised" << QPoint(200, 1) << int(PartCaption);
    QTest::newRow("maximised: close") << "maximised" << QPoint(380, 12) << int(PartClose);
    QTest::newRow("maximised: border line") << "maximised" << QPoint(0, 150) << int(PartNowhere);

    // Without sizing, the edges report PartBorder instead of a resize direction, and the rows
    // expect no close or maximise zone, only caption.
    QTest::newRow("fixed: left edge") << "fixed" << QPoint(2, 150) << int(PartBorder);
    QTest::newRow("fixed: corner") << "fixed" << QPoint(4, 5) << int(PartBorder);
    QTest::newRow("fixed: no close zone") << "fixed" << QPoint(380, 12) << int(PartCaption);
    QTest::newRow("fixed: no maximise zone") << "fixed" << QPoint(340, 12) << int(PartCaption);

    // With no caption and no border the whole inside is client, and a point on the outermost
    // column is nowhere.
    QTest::newRow("borderless: near the left") << "borderless" << QPoint(2, 150) << int(PartClient);
    QTest::newRow("borderless: edge") << "borderless" << QPoint(0, 150) << int(PartNowhere);
    QTest::newRow("borderless: top") << "borderless" << QPoint(200, 5) << int(PartClient);
}

void NativeFrameTest::hitTestPoints()
{
    QFETCH(QString, window);
    QFETCH(QPoint, point);
    QFETCH(int, expected);

    // Sets the global metrics that hitTest uses for the button zones; these rows assume a caption
    // height of 23.
    setCaptionMetrics(captionMetricsFor(23));
    // Only the fixed rows add the fixed-size hint to the dialog that the record points to.
    QDialog dialog(nullptr, window == "fixed" ? Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
                                              : Qt::WindowFlags(Qt::Dialog));
    WindowInfo info = framedInfo();
    if (window == "maximised")
        info.maximized = true;
    if (window == "fixed")
        info.sizable = info.maximizeBox = info.minimizeBox = false;
    if (window == "borderless")
        info.caption = info.border = false;
    const FrameRecord record = recordFor(&dialog, info);
    QCOMPARE(hitTest(record, windowOrigin + point), expected);
}

// Uses the Qt platform for real window data. Each findRecord call with both flags true may create
// a record, and the size check of 2 shows that only the main window and the plain dialog got one.
void NativeFrameTest::recordsOnlyForFramedWindows()
{
    QtFramePlatform platform;
    setFramePlatform(&platform);

    auto mainWindow = std::make_unique<QMainWindow>();
    QDialog dialog;
    QDialog framelessWithTitle(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowTitleHint);
    Bramo::GUI::FileOptionsDialog framelessDialog(nullptr, 0);
    QWidget plainWindow;
    QDialog minimised;
    minimised.setWindowState(Qt::WindowMinimized);

    FrameRecord* record = findRecord(mainWindow.get(), true, true);
    QVERIFY(record);
    // A new record takes its caption height from the platform, starts with no left inset and uses
    // a bold caption font.
    QCOMPARE(record->captionHeight, platform.captionHeight());
    QCOMPARE(record->leftInset, 0);
    QVERIFY(record->captionFont.bold());
    QVERIFY(findRecord(&dialog, true, true));
    QVERIFY(!findRecord(&framelessDialog, true, true));
    QVERIFY(!findRecord(&plainWindow, true, true));
    QVERIFY(!findRecord(&minimised, true, true));
    // Wanted, but without a caption or system menu there is nothing to draw.
    QVERIFY(wantsFrameRecord(&framelessWithTitle));
    QVERIFY(!findRecord(&framelessWithTitle, true, true));
    QCOMPARE(frameRecords().size(), 2);

    // Found again without creating; a destroyed window's record is gone.
    QCOMPARE(findRecord(mainWindow.get(), false, false), record);
    QVERIFY(!findRecord(&plainWindow, false, false));
    // Destroying the main window drops its record without any call here, leaving only the dialog's
    // record.
    mainWindow.reset();
    QCOMPARE(frameRecords().size(), 1);
    // The dialog's record and the platform pointer are removed before the local windows and the
    // platform go out of scope.
    clearFrameRecords();
    setFramePlatform(nullptr);
}

void NativeFrameTest::buttonTracking_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("moves"); // 'o' out of the slot, 'i' back in
    QTest::addColumn<bool>("releaseInside");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<FrameCommand>("expected");

    QTest::newRow("close clicked") << int(PartClose) << "" << true << false << FrameCommand::Close;
    QTest::newRow("close: out, released outside")
        << int(PartClose) << "o" << false << false << FrameCommand::None;
    QTest::newRow("close: out and back in") << int(PartClose) << "oi" << true << false
                                            << FrameCommand::Close;
    QTest::newRow("close: released outside at once")
        << int(PartClose) << "" << false << false << FrameCommand::None;
    QTest::newRow("maximise") << int(PartMaxButton) << "" << true << false << FrameCommand::Maximize;
    // Two out-and-back moves still end in a click; on a maximised window the maximise button gives
    // Restore instead of Maximize.
    QTest::newRow("restore") << int(PartMaxButton) << "oioi" << true << true << FrameCommand::Restore;
    QTest::newRow("minimise") << int(PartMinButton) << "" << true << false << FrameCommand::Minimize;
    QTest::newRow("caption is no button") << int(PartCaption) << "" << true << false
                                          << FrameCommand::None;
}

void NativeFrameTest::buttonTracking()
{
    QFETCH(int, button);
    QFETCH(QString, moves);
    QFETCH(bool, releaseInside);
    QFETCH(bool, maximized);
    QFETCH(FrameCommand, expected);

    // The close slot for caption height 23: x 365 to 398, y 4 to 20. The outside point (360, 4) is
    // 5 pixels left of it, on its top row.
    const QRect slot(365, 4, 34, 17);
    const QPoint inside = slot.center();
    const QPoint outside = slot.topLeft() - QPoint(5, 0);
    CaptionButtonTracker tracker;
    // press accepts only caption buttons; for PartCaption it returns false, nothing is tracked,
    // and the release yields None.
    QCOMPARE(tracker.press(button, slot, inside), isCaptionButton(button));
    QCOMPARE(tracker.pressedShown(), isCaptionButton(button));
    for (QChar move : moves) {
        // Each crossing of the slot's edge switches the pressed look; moving on does not.
        QVERIFY(tracker.move(move == 'o' ? outside : inside));
        // A second step further out (one more pixel left) or still inside (one pixel right of
        // centre) reports no change of look.
        QVERIFY(!tracker.move(move == 'o' ? outside - QPoint(1, 0) : inside + QPoint(1, 0)));
        QCOMPARE(tracker.pressedShown(), move == 'i');
    }
    // Release gives a command only when it happens inside the slot, whatever moves came before; an
    // outside release cancels.
    QCOMPARE(tracker.release(releaseInside ? inside : outside, maximized), expected);
    QVERIFY(!tracker.tracking());
    // The first release ended tracking, so a second release inside does nothing.
    QCOMPARE(tracker.release(inside, maximized), FrameCommand::None);
}

void NativeFrameTest::buttonStateRepaintArea()
{
    setCaptionMetrics(captionMetricsFor(23));
    QDialog dialog(nullptr, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    FrameRecord record = recordFor(&dialog, framedInfo());
    const QRect close = buttonSlot(record, PartClose);
    const QRect minimize = buttonSlot(record, PartMinButton);

    // setButtonState returns the area to repaint: the slot whose state changed, or an empty
    // rectangle when nothing changed.
    QCOMPARE(setButtonState(record, PartClose, ButtonHovered, true), close);
    QCOMPARE(record.closeState, int(ButtonHovered));
    QCOMPARE(setButtonState(record, PartClose, ButtonHovered, true), QRect());
    QCOMPARE(setButtonState(record, PartClose, ButtonPressed, true), close);
    // Hover moving to minimise also resets close to normal, so both slots need repainting and
    // their union is returned.
    QCOMPARE(setButtonState(record, PartMinButton, ButtonHovered, true), close.united(minimize));
    QCOMPARE(record.closeState, int(ButtonNormal));
    QCOMPARE(record.minState, int(ButtonHovered));
    // Hovering a part that is no button clears every button state; only the minimise slot changed,
    // so only it is returned.
    QCOMPARE(setButtonState(record, PartCaption, ButtonHovered, true), minimize);
    // A sum of zero means all three states are back to normal.
    QCOMPARE(record.minState + record.maxState + record.closeState, 0);
    QCOMPARE(setButtonState(record, PartCaption, ButtonHovered, true), QRect());
}

void NativeFrameTest::pictureNames_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QString>("expected");

    // One entry per picture family; the maximise button of a maximised window uses the restore
    // pictures.
    const struct
    {
        int part;
        bool maximized;
        const char* prefix;
    } buttons[] = {
        {PartMinButton, false, "std-top-icon-minw-normal"},
        {PartMaxButton, false, "std-top-icon-maxw-normal"},
        {PartMaxButton, true, "std-top-icon-restoresize-normal"},
        {PartClose, false, "std-top-icon-closew-normal"},
    };
    for (const auto& button : buttons) {
        const QString prefix = QLatin1String(button.prefix);
        const QByteArray row = button.prefix;
        QTest::newRow(row + " normal") << button.part << 0 << true << button.maximized
                                       << prefix + ".svg";
        QTest::newRow(row + " hovered") << button.part << 1 << true << button.maximized
                                        << prefix + "-hovered.svg";
        QTest::newRow(row + " pressed") << button.part << 2 << true << button.maximized
                                        << prefix + "-clicked.svg";
        // An inactive window gets the disabled picture even in the pressed state, so inactivity
        // outranks the button state.
        QTest::newRow(row + " inactive") << button.part << 2 << false << button.maximized
                                         << prefix + "-disabled.svg";
    }
    // A part that is no button has no picture; it is compared as an empty string.
    QTest::newRow("caption") << int(PartCaption) << 0 << true << false << QString();
}

void NativeFrameTest::pictureNames()
{
    QFETCH(int, part);
    QFETCH(int, state);
    QFETCH(bool, active);
    QFETCH(bool, maximized);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromLatin1(captionButtonPicture(part, state, active, maximized)), expected);
}

void NativeFrameTest::captionPixels_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QVector<QColor>>("pictures"); // minimise, maximise, close

    // Only close is hovered (see record.closeState below), so only it uses column 1; the others
    // show normal pictures.
    QTest::newRow("active, close hovered")
        << true << false
        << QVector<QColor>{pictureColor(0, 0), pictureColor(1, 0), pictureColor(3, 1)};
    QTest::newRow("active maximised")
        << true << true
        << QVector<QColor>{pictureColor(0, 0), pictureColor(2, 0), pictureColor(3, 1)};
    // Inactive windows show column 3 for every button, the hovered close included.
    QTest::newRow("inactive") << false << false
                              << QVector<QColor>{pictureColor(0, 3), pictureColor(1, 3),
                                                 pictureColor(3, 3)};
}

void NativeFrameTest::captionPixels()
{
    QFETCH(bool, active);
    QFETCH(bool, maximized);
    QFETCH(QVector<QColor>, pictures);

    QTemporaryDir icons;
    // The pictures live in a temporary folder that is removed when icons goes out of scope at the
    // end of the test.
    writeCaptionPictures(icons.path());
    auto* look = new TestSupport::TestLook;
    look->setProperty(Property::IconPath, icons.path() + '/');
    TestSupport::installLook(look, 1);
    ScriptedPlatform platform;
    platform.info.active = active;
    platform.info.maximized = maximized;
    // The platform supplies the active and maximised flags and the title; the pointer is reset at
    // the end because the platform is local.
    setFramePlatform(&platform);
    setCaptionMetrics(captionMetricsFor(23));

    QDialog dialog(nullptr, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    FrameRecord record = recordFor(&dialog, platform.info);
    record.closeState = ButtonHovered;
    const QImage image = paintCaption(record);

    // 400 wide and 24 high: the 1-pixel top border plus the 23-pixel caption.
    QCOMPARE(image.size(), QSize(400, 24));
    const QColor border = TestSupport::TestLook::extendedColor(WindowBorder);
    // The border line is painted on all four sides of the caption image, its bottom row 23
    // included.
    for (const QPoint point : {QPoint(0, 12), QPoint(399, 12), QPoint(200, 0), QPoint(200, 23)})
        QCOMPARE(image.pixelColor(point), border);
    QCOMPARE(image.pixelColor(200, 12),
             TestSupport::TestLook::standardColor(QPalette::Active, QPalette::Window));
    // Pictures 17 wide, centred in their 34-pixel slots: 293, 329 and 365 from the left.
    const int centres[] = {293 + 8 + 8, 329 + 8 + 8, 365 + 8 + 8};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(image.pixelColor(centres[i], 12), pictures[i]);
        // The picture's top-left pixel sits at y 4, the top of the slot (1 border plus 3 margin).
        QCOMPARE(image.pixelColor(centres[i] - 8, 4), pictures[i]);
        QCOMPARE(image.pixelColor(centres[i] - 9, 12),
                 TestSupport::TestLook::standardColor(QPalette::Active, QPalette::Window));
    }
    setFramePlatform(nullptr);
}

void NativeFrameTest::titleStaysInItsRectangle()
{
    auto* look = new TestSupport::TestLook;
    TestSupport::installLook(look, 1);
    ScriptedPlatform platform;
    // Three hundred 'M's are far wider than the room, so this checks that the title is clipped,
    // not that it fits.
    platform.title = QString(300, QChar('M'));
    setFramePlatform(&platform);
    // With these metrics the title room runs from x 29 to 292, directly left of the minimise slot
    // at 293.
    setCaptionMetrics(captionMetricsFor(23));

    QDialog dialog(nullptr, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    const FrameRecord record = recordFor(&dialog, platform.info);
    const QImage image = paintCaption(record);

    // From the icon inset plus 1 to left of the minimise slot's 2-pixel gap.
    const QRect title(1 + 27 + 1, 1, 292 - 29 + 1, 24);
    const QColor titleColor = TestSupport::TestLook::extendedColor(WindowTitle);
    const QColor fill = TestSupport::TestLook::standardColor(QPalette::Active, QPalette::Window);
    const QColor border = TestSupport::TestLook::extendedColor(WindowBorder);
    int titlePixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            if (title.contains(x, y))
                titlePixels += color == titleColor;
            else if (x < title.left())
                QVERIFY2(color == fill || color == border, qPrintable(QString::number(x)));
        }
    }
    // Over 50 title pixels prove the text was painted at all, so the clipping checks are not
    // passing on an empty caption.
    QVERIFY(titlePixels > 50);
    // Right of the title only the buttons' slots and the fill (no pictures in this look).
    for (int x = title.right() + 1; x < 399; ++x)
        QCOMPARE(image.pixelColor(x, 12), fill);
    setFramePlatform(nullptr);
}

void NativeFrameTest::borderLines()
{
    auto* look = new TestSupport::TestLook;
    TestSupport::installLook(look, 1);
    ScriptedPlatform platform;
    setFramePlatform(&platform);
    // This test sets no caption metrics and only uses paintFrame's border lines, which the checks
    // below look at.
    QDialog dialog;
    FrameRecord record = recordFor(&dialog, platform.info);
    const QColor border = TestSupport::TestLook::extendedColor(WindowBorder);

    const auto framePixels = [&record] {
        return TestSupport::renderImage(QSize(400, 300),
                                        [&record](QPainter& painter) { paintFrame(painter, record); });
    };
    QImage image = framePixels();
    // A normal window gets the 1-pixel line on the left, right, bottom and top, and at x 0 beside
    // the caption too.
    for (const QPoint point : {QPoint(0, 150), QPoint(399, 150), QPoint(200, 299), QPoint(0, 23),
                               QPoint(200, 0)})
        QCOMPARE(image.pixelColor(point), border);
    // The pixel just inside the line stays transparent, so paintFrame draws only the line and
    // leaves the rest untouched.
    QCOMPARE(image.pixelColor(1, 150).alpha(), 0);

    // Maximising removes the side and bottom lines but keeps the top one.
    record.info.maximized = true;
    image = framePixels();
    QCOMPARE(image.pixelColor(0, 150).alpha(), 0);
    QCOMPARE(image.pixelColor(200, 299).alpha(), 0);
    QCOMPARE(image.pixelColor(200, 0), border);
    setFramePlatform(nullptr);
}


void NativeFrameTest::doubleClickCommands_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("part");
    QTest::addColumn<FrameCommand>("expected");

    QTest::newRow("caption maximises") << "normal" << int(PartCaption) << FrameCommand::Maximize;
    QTest::newRow("caption restores") << "maximised" << int(PartCaption) << FrameCommand::Restore;
    // A fixed-size window without a maximise box ignores caption double clicks.
    QTest::newRow("fixed size stays") << "fixed" << int(PartCaption) << FrameCommand::None;
    QTest::newRow("icon closes") << "normal" << int(PartSysMenu) << FrameCommand::Close;
    // A double click on the icon closes the window even when it cannot be resized.
    QTest::newRow("icon of a fixed dialog") << "fixed" << int(PartSysMenu) << FrameCommand::Close;
    QTest::newRow("a button is no caption") << "normal" << int(PartMaxButton) << FrameCommand::None;
    QTest::newRow("client") << "normal" << int(PartClient) << FrameCommand::None;
}

void NativeFrameTest::doubleClickCommands()
{
    QFETCH(QString, window);
    QFETCH(int, part);
    QFETCH(FrameCommand, expected);

    QDialog dialog;
    WindowInfo info = framedInfo();
    info.maximized = window == "maximised";
    if (window == "fixed")
        info.sizable = info.maximizeBox = false;
    QCOMPARE(doubleClickCommand(recordFor(&dialog, info), part), expected);
}

void NativeFrameTest::limitsWithTheFrame()
{
    // Two 1-pixel side borders across and 24 + 1 down, matching ScriptedPlatform's frame
    // thickness.
    const QSize frame(2, 25);
    QCOMPARE(limitWithFrame(QSize(300, 150), frame), QSize(302, 175));
    QCOMPARE(limitWithoutFrame(QSize(302, 175), frame), QSize(300, 150));
    // No limit stays no limit, either way.
    QCOMPARE(limitWithFrame(QSize(0, 150), frame), QSize(0, 175));
    // QWIDGETSIZE_MAX means no maximum and stays as it is in both directions, as does the zero
    // height.
    QCOMPARE(limitWithFrame(QSize(QWIDGETSIZE_MAX, 0), frame), QSize(QWIDGETSIZE_MAX, 0));
    QCOMPARE(limitWithoutFrame(QSize(QWIDGETSIZE_MAX, 0), frame), QSize(QWIDGETSIZE_MAX, 0));
    // QWIDGETSIZE_MAX - 1 plus 2 would pass the maximum, so the result is clamped to
    // QWIDGETSIZE_MAX, while the height grows from 1 to 26.
    QCOMPARE(limitWithFrame(QSize(QWIDGETSIZE_MAX - 1, 1), frame), QSize(QWIDGETSIZE_MAX, 26));
}

HARBELL_TEST_MAIN(NativeFrameTest)
#include "native_frame_test.moc"
