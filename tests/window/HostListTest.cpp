// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/HostList.h"
#include "window/ColourContrast.h"
#include "window/DiscoveryApplication.h"
#include "window/FocusFrame.h"
#include "window/HostListModel.h"
#include "window/SvgIcon.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using wg::TDeviceReply;

// Collects the regions a widget is asked to paint.
class TPaintRecorder : public QObject {
public:
    // The region belongs to the caller and has to outlive the recorder, since only a reference is
    // kept. Qt drops an event filter when the filter object is destroyed, so a recorder in an
    // inner scope stops recording at the end of that scope.
    TPaintRecorder(QWidget* widget, QRegion& painted)
        : Painted(painted) {
        widget->installEventFilter(this);
    }

protected:
    // Adds up the regions of successive paint events, so several small repaints end as one region.
    // Returning false lets the widget go on and paint itself; returning true would swallow the
    // event and leave the screen stale.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QRegion& Painted;
};

// A list as the window holds it, on screen at the window's design size.
class HostListTest : public QObject {
    Q_OBJECT

private:
    // Owns the model and the list, which are created as its children. The two raw pointers below
    // are therefore valid only from init() to cleanup(), and dangle between one test and the next.
    std::unique_ptr<QWidget> Window;
    THostListModel* Entries = nullptr;
    THostList* List = nullptr;

    static TDeviceReply Device(int n) {
        const auto byte = static_cast<std::uint8_t>(n);
        return {{10, 0, 0, byte}, {byte, 0, 0, 0}};
    }

    // Hands all the devices over in one Append. Numbering starts at 1 on each call, so a second
    // call repeats the addresses of the first, which the list keeps as rows of their own. A count
    // of 0 appends an empty batch.
    void AddDevices(int count) {
        std::vector<TDeviceReply> entries;
        for (int n = 1; n <= count; ++n)
            entries.push_back(Device(n));
        Entries->Append(entries);
    }

    // In the viewport's coordinates, which is why the clicks go to List->viewport() and not to the
    // list itself. The position follows the current scroll offset.
    QPoint RowCentre(int row) const { return List->visualRect(Entries->index(row, 0)).center(); }

    // Gives -1 when nothing is selected, the same value an invalid current index has for its row.
    // If several rows were selected it would report just one of them, so tests that care also
    // check SelectedCount().
    int SelectedRow() const {
        const QModelIndexList rows = List->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    // Both widths are looked up by the column's logical number, so they still mean the same column
    // after the headers have been swapped.
    int VersionWidth() const {
        return List->horizontalHeader()->sectionSize(THostListModel::VersionColumn);
    }
    int HostWidth() const {
        return List->horizontalHeader()->sectionSize(THostListModel::HostColumn);
    }

    // Drags a header by the mouse, as a user does, from one point of the header to another.
    void DragHeader(int fromX, int toX) {
        // The events go to the native window, as real input does, so the header's points have to
        // be mapped to window coordinates first. The height of 8 is about the middle of the 17
        // pixel header.
        QWindow* window = Window->windowHandle();
        const auto at = [&](int x) {
            return List->horizontalHeader()->viewport()->mapTo(Window.get(), QPoint(x, 8));
        };
        QTest::mousePress(window, Qt::LeftButton, {}, at(fromX));
        // Multiplying before dividing makes the last step land exactly on toX. From 190 to 5 the
        // pointer goes through 144, 98, 52 and 5. The moves in between matter because a header
        // starts a drag only once the pointer has travelled some distance.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(window, at(fromX + (toX - fromX) * step / 4));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(toX));
    }

private slots:
    void initTestCase() { DescribeApplication(); }

    // Runs before each test function and again before each of its data rows, so no selection,
    // width or scroll position carries over from one case to the next.
    void init() {
        Window = std::make_unique<QWidget>();
        Entries = new THostListModel(Window.get());
        // Checks the model's signals and indexes through every test that uses Entries, and reports
        // a broken rule as a failure of the running test. As a child of the model it goes away
        // with it.
        new QAbstractItemModelTester(
            Entries, QAbstractItemModelTester::FailureReportingMode::QtTest, Entries);
        List =
            new THostList(Entries, {SvgIcon(QStringLiteral(":/wrengate/house.svg"))}, Window.get());
        // Sets the row area the tests count on: a click at height 200 has to fall below three
        // rows, and a page has to come out as five.
        List->setGeometry(0, 0, 434, 225);
        Window->resize(434, 262);
        Window->show();
        Window->activateWindow();
        // Many tests check the keyboard focus or send keys, and a widget has the focus only while
        // its window is active. Activation is asynchronous, so carrying on at once would make them
        // fail now and then.
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    }

    void cleanup() { Window.reset(); }

    // The second delivery repeats a device of the first, and it has to become a third row instead
    // of being merged or sorted in. Picture index 0 belongs to the Host column; -1 stands for no
    // picture.
    void rowsKeepArrivalOrderWithDuplicates() {
        Entries->Append(std::vector{Device(2), Device(1)});
        Entries->Append(std::vector{Device(2)});
        QCOMPARE(Entries->rowCount(), 3);
        QCOMPARE(Entries->VTSGetText(0, 0), QStringLiteral("10.0.0.2"));
        QCOMPARE(Entries->VTSGetText(1, 1), QStringLiteral("WrenGate v1.0.0.0"));
        QCOMPARE(Entries->VTSGetText(2, 0), QStringLiteral("10.0.0.2"));
        QCOMPARE(Entries->VTSGetImageIndex(THostListModel::HostColumn), 0);
        QCOMPARE(Entries->VTSGetImageIndex(THostListModel::VersionColumn), -1);
        QCOMPARE(List->visualRect(Entries->index(1, 0)).height(), THostListDelegate::RowHeight);
    }

    void entriesBeyondTheCapacityAreDroppedUntilEmptied() {
        // Although it has the window as parent, this model lives on the stack. It is destroyed at
        // the end of the test, before cleanup() deletes the window, and takes itself off the
        // window's children by then.
        THostListModel capped(Window.get(), 5);
        QAbstractItemModelTester tester(&capped,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        std::vector<TDeviceReply> burst;
        for (int n = 1; n <= 4; ++n)
            burst.push_back(Device(n));
        // With room for 5, the first burst of 4 fits, the second adds only its first device and
        // the third adds nothing. Row 4 is therefore Device(1) again, which shows that a burst is
        // cut where the room ends and not refused whole.
        capped.Append(burst);
        capped.Append(burst);
        capped.Append(burst);
        QCOMPARE(capped.rowCount(), 5);
        QCOMPARE(capped.Reply(4), Device(1));
        // Emptying makes the whole capacity available again, so the same burst of 4 now fits
        // completely.
        capped.Clear();
        capped.Append(burst);
        QCOMPARE(capped.rowCount(), 4);
    }

    // Emptying a full list gives its storage back to the allocator, not only its rows.
    void emptyingGivesTheStorageBack() {
#ifdef __GLIBC__
        // Two figures are needed because glibc serves large blocks by mmap and counts them apart
        // from the heap's own. A big row vector would be missed if only the first were read.
        const auto inUse = [] {
            const struct mallinfo2 heap = mallinfo2();
            return static_cast<long long>(heap.uordblks + heap.hblkhd);
        };
        // No view is attached, so only the model's storage is measured. The burst is built before
        // the first reading and so does not count as growth.
        THostListModel model(nullptr);
        const std::vector<TDeviceReply> burst(1000, Device(1));
        const long long before = inUse();
        for (int i = 0; i < 200; ++i)
            model.Append(burst);
        const long long full = inUse();
        model.Clear();
        const long long after = inUse();
        // If the figure did not move although 200,000 rows were added, the allocator does not feed
        // these statistics, and the checks below would mean nothing.
        if (full <= before)
            QSKIP("this allocator keeps no statistics (a sanitizer's)");
        qInfo("in use: %lld bytes more with 200,000 rows, %lld more once emptied", full - before,
              after - before);
        // 200 appends of 1000 rows at 8 bytes or more each come to at least 1,600,000 bytes,
        // provided the model's default capacity lets them all in. Once emptied, less than 65,536
        // bytes may remain, which leaves room for small unrelated allocations.
        QVERIFY(full - before >= 200'000 * 8);
        QVERIFY(after - before < 64 * 1024);
#else
        QSKIP("the allocator's statistics are glibc's");
#endif
    }

    void emptyingClearsSelectionAndScrollsHome() {
        AddDevices(30);
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, RowCentre(2));
        QTest::keyClick(List, Qt::Key_End);
        // Makes sure the view really has left the top; otherwise the scroll checks after emptying
        // would pass without proving anything.
        QVERIFY(List->verticalScrollBar()->value() > 0);
        Entries->Clear();
        QCOMPARE(List->SelectedCount(), 0);
        // The current index is kept apart from the selection, so an empty selection alone would
        // not show that it was reset too.
        QVERIFY(!List->currentIndex().isValid());
        QCOMPARE(List->verticalScrollBar()->value(), 0);
        QCOMPARE(List->horizontalScrollBar()->value(), 0);
    }

    // The last two columns hold the Version width expected beside a Host of 150 and then of 200.
    // At 205 wide that is 55, then 10, because the 5 pixels left over are below the minimum. At 60
    // both remainders are negative and 10 is used again.
    void versionTakesTheRestAndNeverLessThanTen_data() {
        QTest::addColumn<int>("rowWidth");
        QTest::addColumn<bool>("hostFirst");
        QTest::addColumn<int>("besideHost150");
        QTest::addColumn<int>("besideHost200");
        QTest::newRow("design size") << 434 << true << 284 << 234;
        QTest::newRow("wider") << 800 << true << 650 << 600;
        QTest::newRow("narrower than the columns") << 60 << true << 10 << 10;
        QTest::newRow("just wider than Host") << 205 << true << 55 << 10;
        QTest::newRow("after moving Version first") << 600 << false << 450 << 400;
    }

    void versionTakesTheRestAndNeverLessThanTen() {
        QFETCH(int, rowWidth);
        QFETCH(bool, hostFirst);
        QFETCH(int, besideHost150);
        QFETCH(int, besideHost200);
        // moveSection counts in visual places, while the calls below name columns by logical
        // number, so they work alike in either order.
        if (!hostFirst)
            List->horizontalHeader()->moveSection(1, 0);
        List->horizontalHeader()->resizeSection(THostListModel::HostColumn, 150);
        // What the list's border takes from its width. Adding it back makes the viewport, and with
        // it the row, exactly rowWidth wide.
        const int frame = List->width() - List->viewport()->width();
        List->resize(frame + rowWidth, 225);
        QTRY_COMPARE(List->viewport()->width(), rowWidth);
        // Follows a change of the view's width, which may take a turn of the event loop. The check
        // after Host is resized does not wait: there Version has to be adjusted before
        // resizeSection returns.
        QTRY_COMPARE(VersionWidth(), besideHost150);
        List->horizontalHeader()->resizeSection(THostListModel::HostColumn, 200);
        QCOMPARE(VersionWidth(), besideHost200);
    }

    void noAddressIsCutAtStart_data() {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("8 pt") << 8;
        QTest::newRow("11 pt") << 11;
        QTest::newRow("16 pt") << 16;
    }

    void noAddressIsCutAtStart() {
        QFETCH(int, pointSize);
        QFont font = Window->font();
        font.setPointSize(pointSize);
        Window->setFont(font);
        // A new list is needed because the starting width is what is tested, and the one from
        // init() was built before the font changed.
        const THostList list(Entries, {SvgIcon(QStringLiteral(":/wrengate/house.svg"))},
                             Window.get());
        const int hostWidth = list.horizontalHeader()->sectionSize(THostListModel::HostColumn);
        QVERIFY(hostWidth >= 100);
        // What is left of the Host cell for text: the column less the margin at both ends, the
        // picture and the gap after it. An address fits if ElideWithDots gives it back unchanged
        // for this width.
        const int textArea = hostWidth - THostListDelegate::CellMargin -
                             THostListDelegate::PictureSize.width() -
                             THostListDelegate::PictureGap - THostListDelegate::CellMargin;
        for (const QString address : {"255.255.255.255", "192.168.100.200", "172.16.254.254"})
            QCOMPARE(ElideWithDots(address, list.fontMetrics(), textArea), address);
    }

    void hostKeepsEveryAddressWholeWhenNarrowed_data() {
        QTest::addColumn<bool>("byDoubleClick");
        QTest::newRow("double-click on its edge, fitting it to short addresses") << true;
        QTest::newRow("its edge dragged to the left end") << false;
    }

    void hostKeepsEveryAddressWholeWhenNarrowed() {
        QFETCH(bool, byDoubleClick);
        AddDevices(3);
        List->horizontalHeader()->resizeSection(THostListModel::HostColumn, 250);
        // The last pixel inside Host, 249 when the column starts at 0. It is close enough to the
        // border for the header to take a press there as a grip on the edge and not as the start
        // of a column move.
        const int edge =
            List->horizontalHeader()->sectionViewportPosition(THostListModel::HostColumn) +
            HostWidth() - 1;
        if (byDoubleClick)
            QTest::mouseDClick(List->horizontalHeader()->viewport(), Qt::LeftButton, {},
                               QPoint(edge, 8));
        else
            DragHeader(edge, 2);
        QTRY_VERIFY(HostWidth() < 250);
        const int textArea = HostWidth() - THostListDelegate::CellMargin -
                             THostListDelegate::PictureSize.width() -
                             THostListDelegate::PictureGap - THostListDelegate::CellMargin;
        for (const QString address : {"255.255.255.255", "10.0.0.3"})
            QCOMPARE(ElideWithDots(address, List->fontMetrics(), textArea), address);
        // The pixels given up by Host go to Version, so the two still fill the view exactly.
        QCOMPARE(VersionWidth(), List->viewport()->width() - HostWidth());
    }

    void draggingAHeaderSwapsTheColumns() {
        AddDevices(1);
        const int hostWidth = HostWidth();
        // Grabs Version 40 pixels past its left edge, clear of the resize grip between the
        // columns, and drops it near the left end, in front of Host.
        DragHeader(hostWidth + 40, 5);
        QCOMPARE(List->horizontalHeader()->visualIndex(THostListModel::VersionColumn), 0);
        QTRY_COMPARE(VersionWidth(), std::max(10, List->viewport()->width() - hostWidth));
        // Host now starts where Version ends, so 20 pixels past Version's width takes hold of Host
        // and brings it back to the front.
        DragHeader(VersionWidth() + 20, 5);
        QCOMPARE(List->horizontalHeader()->visualIndex(THostListModel::HostColumn), 0);
    }

    void pictureStaysWithHostAfterTheColumnsSwap() {
        AddDevices(1);
        List->horizontalHeader()->moveSection(1, 0);
        const int hostLeft =
            List->horizontalHeader()->sectionViewportPosition(THostListModel::HostColumn);
        // Shows that the swap took effect. With Host still at 0, both samples below would be the
        // same pixel.
        QVERIFY(hostLeft > 0);
        const QImage shot = List->viewport()->grab().toImage();
        // The picture starts 4 pixels in from the cell's corner, and 16 more reach into the blue
        // of the house. The same offset in the Version cell must not be that blue, or the picture
        // would have stayed with the first visual column.
        const QColor inHouse = shot.pixelColor(hostLeft + 4 + 16, 4 + 16);
        QVERIFY2(inHouse.blue() > 150 && inHouse.red() < 100, qPrintable(inHouse.name()));
        const QColor versionStart = shot.pixelColor(4 + 16, 4 + 16);
        QVERIFY2(versionStart.blue() < 150 || versionStart.red() > 100,
                 qPrintable(versionStart.name()));
    }

    void pictureIsTheSameWhenItsRowIsSelected() {
        AddDevices(2);
        List->setFocus(Qt::TabFocusReason);
        // With nothing current, the first Down selects row 0 and the second moves on to row 1.
        // That leaves one picture on an unselected row and one on a selected row in the same shot.
        QTest::keyClick(List, Qt::Key_Down);
        QTest::keyClick(List, Qt::Key_Down);
        QCOMPARE(SelectedRow(), 1);
        const QImage shot = List->viewport()->grab().toImage();
        const QRect house(QPoint(4, 4), THostListDelegate::PictureSize);
        const QImage unselected = shot.copy(house);
        const QImage selected = shot.copy(house.translated(0, THostListDelegate::RowHeight));
        const QImage picture = SvgIcon(QStringLiteral(":/wrengate/house.svg"))
                                   .pixmap(THostListDelegate::PictureSize)
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
        // A null picture would offer no opaque pixel, so the loop would compare nothing and pass.
        QVERIFY(!picture.isNull());
        // Only the fully opaque pixels are the picture itself; the rest shows the row behind it.
        for (int y = 0; y < house.height(); ++y)
            for (int x = 0; x < house.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) == 255)
                    QVERIFY2(selected.pixel(x, y) == unselected.pixel(x, y),
                             qPrintable(QStringLiteral("(%1,%2) %3 selected, %4 not")
                                            .arg(x)
                                            .arg(y)
                                            .arg(selected.pixelColor(x, y).name(),
                                                 unselected.pixelColor(x, y).name())));
    }

    void focusFrameStandsOutFromTheStartUntilARowIsSelected_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << QPalette(QColor(0xef, 0xf0, 0xf1));
        QPalette dark(QColor(0x31, 0x36, 0x3b));
        dark.setColor(QPalette::Base, QColor(0x1b, 0x1e, 0x20));
        dark.setColor(QPalette::Text, QColor(0xfc, 0xfc, 0xfc));
        dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
        QTest::newRow("dark") << dark;
        // qt6ct's "darker": a highlight of 1.6:1 on the background.
        QPalette darker(QColor(0x22, 0x20, 0x20));
        darker.setColor(QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
        darker.setColor(QPalette::Text, QColor(0xff, 0xff, 0xff));
        // A frame simply drawn in this highlight would miss the 3:1 asked for below, so this row
        // makes sure the colour is chosen by contrast and not just taken from the palette.
        darker.setColor(QPalette::Highlight, QColor(0x12, 0x60, 0x8a));
        QTest::newRow("dark, with a dim highlight") << darker;
    }

    // What is on the screen, not a fresh rendering: a frame left unpainted would still show.
    void focusFrameStandsOutFromTheStartUntilARowIsSelected() {
        QFETCH(QPalette, palette);
        Window->setPalette(palette);
        AddDevices(2);
        // As at start: the window gives the list the focus, no key has moved it.
        List->setFocus(Qt::ActiveWindowFocusReason);
        // The frame's bottom edge, below the rows, which selecting a row does not paint over.
        const QPoint edge = List->viewport()->mapTo(
            Window.get(), QPoint(List->viewport()->width() / 2, List->viewport()->height() - 1));
        const QColor base = List->palette().color(QPalette::Base);
        // Reads a single pixel from the screen itself. The result lags behind the painting, which
        // is why both checks on it are retried.
        const auto onScreen = [&] {
            return Window->screen()
                ->grabWindow(Window->winId(), edge.x(), edge.y(), 1, 1)
                .toImage()
                .pixelColor(0, 0);
        };
        QTRY_VERIFY2(ContrastRatio(onScreen(), base) >= FocusFrame::Contrast,
                     qPrintable(QStringLiteral("the focus frame %1 on %2 stands out 3:1")
                                    .arg(onScreen().name(), base.name())));
        QTest::keyClick(List, Qt::Key_Down);
        QCOMPARE(SelectedRow(), 0);
        // Selecting row 0 does not by itself repaint the bottom edge, so this fails if the list
        // forgets to have the old frame painted over.
        QTRY_COMPARE(onScreen(), base);
    }

    // Row 0 is selected beforehand, so an expected 0 means that the click changed nothing. Ctrl
    // and Shift are expected to act like a plain click: Ctrl must not deselect the row, and Shift
    // must not extend the selection to two rows.
    void mouseSelection_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("onARow");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("left on row 1") << Qt::LeftButton << Qt::KeyboardModifiers() << true << 1;
        QTest::newRow("ctrl+left on the selected row")
            << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << true << 1;
        QTest::newRow("shift+left on row 1")
            << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << 1;
        QTest::newRow("left below the rows")
            << Qt::LeftButton << Qt::KeyboardModifiers() << false << 0;
        QTest::newRow("right on row 1") << Qt::RightButton << Qt::KeyboardModifiers() << true << 0;
        QTest::newRow("middle on row 1")
            << Qt::MiddleButton << Qt::KeyboardModifiers() << true << 0;
    }

    void mouseSelection() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, onARow);
        QFETCH(int, selectedAfter);
        AddDevices(3);
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, RowCentre(0));
        // The Ctrl case needs its target selected already, since a toggle shows only on a selected
        // row.
        if (modifiers & Qt::ControlModifier)
            QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, RowCentre(1));
        // Takes the focus off the list, so the last check proves that the tested click itself
        // brought it back, with any of the buttons and on the empty area as well.
        Window->setFocus();
        const QPoint at = onARow ? RowCentre(1) : QPoint(50, 200);
        QTest::mouseClick(List->viewport(), button, modifiers, at);
        QCOMPARE(SelectedRow(), selectedAfter);
        QCOMPARE(List->currentIndex().row(), selectedAfter);
        QCOMPARE(List->SelectedCount(), 1);
        QVERIFY(List->hasFocus());
    }

    // A start row of -1 means that nothing is selected. Of the 20 rows the last is 19, where End
    // goes and where Up goes when there is no current row. A page is five rows: 0 to 5 and 12 to
    // 7.
    void keys_data() {
        QTest::addColumn<Qt::FocusReason>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("selectedAfter");
        const Qt::KeyboardModifiers none;
        QTest::newRow("Down after the window is active again")
            << Qt::ActiveWindowFocusReason << int(Qt::Key_Down) << none << -1 << 0;
        QTest::newRow("Down with none focused")
            << Qt::TabFocusReason << int(Qt::Key_Down) << none << -1 << 0;
        QTest::newRow("Up with none focused")
            << Qt::TabFocusReason << int(Qt::Key_Up) << none << -1 << 19;
        QTest::newRow("Down") << Qt::TabFocusReason << int(Qt::Key_Down) << none << 3 << 4;
        QTest::newRow("Up") << Qt::TabFocusReason << int(Qt::Key_Up) << none << 3 << 2;
        QTest::newRow("Up at the top stays")
            << Qt::TabFocusReason << int(Qt::Key_Up) << none << 0 << 0;
        QTest::newRow("PageDown") << Qt::TabFocusReason << int(Qt::Key_PageDown) << none << 0 << 5;
        QTest::newRow("PageUp") << Qt::TabFocusReason << int(Qt::Key_PageUp) << none << 12 << 7;
        QTest::newRow("Home") << Qt::TabFocusReason << int(Qt::Key_Home) << none << 12 << 0;
        QTest::newRow("End") << Qt::TabFocusReason << int(Qt::Key_End) << none << 3 << 19;
        QTest::newRow("Left does nothing")
            << Qt::TabFocusReason << int(Qt::Key_Left) << none << 3 << 3;
        QTest::newRow("Right does nothing")
            << Qt::TabFocusReason << int(Qt::Key_Right) << none << 3 << 3;
        QTest::newRow("a letter does nothing")
            << Qt::TabFocusReason << int(Qt::Key_W) << none << 3 << 3;
        QTest::newRow("a digit does nothing")
            << Qt::TabFocusReason << int(Qt::Key_1) << none << 3 << 3;
        QTest::newRow("Ctrl+A does nothing")
            << Qt::TabFocusReason << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier)
            << 3 << 3;
    }

    void keys() {
        QFETCH(Qt::FocusReason, focus);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, startRow);
        QFETCH(int, selectedAfter);
        AddDevices(20);
        if (startRow >= 0)
            QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, RowCentre(startRow));
        if (startRow > 4) // the row must be on screen to click it
            List->scrollTo(Entries->index(startRow, 0));
        // The real way to this focus reason is to lose and regain activation. The list gets the
        // focus first so that the window gives it back on return, and the other window exists only
        // within this block.
        if (focus == Qt::ActiveWindowFocusReason) {
            List->setFocus();
            QWidget elsewhere;
            elsewhere.show();
            elsewhere.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
            Window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(Window.get()));
        } else {
            // Setting the focus on a widget that already has it sends no focus event, so it is
            // moved away first to make the reason under test reach the list.
            Window->setFocus();
            List->setFocus(focus);
        }
        QVERIFY(List->hasFocus());
        // Nothing looks focused that is not selected.
        QCOMPARE(List->currentIndex().isValid(), startRow >= 0);
        QTest::keyClick(List, Qt::Key(key), modifiers);
        QCOMPARE(SelectedRow(), selectedAfter);
        QCOMPARE(List->currentIndex().row(), selectedAfter);
        // The row reached has to be scrolled fully into view, measured by its Host cell. One pixel
        // at the bottom is allowed to be missing.
        const QRect row = List->visualRect(Entries->index(selectedAfter, 0));
        QVERIFY(List->viewport()->rect().contains(row.adjusted(0, 0, 0, -1)));
    }

    void appendedRowDoesNotMoveTheView() {
        AddDevices(3);
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, RowCentre(1));
        AddDevices(20);
        // Waits until the view has taken in the new rows. Checked earlier, the scroll position
        // would be 0 whether or not the append moves it.
        QTRY_VERIFY(List->verticalScrollBar()->maximum() > 0);
        QCOMPARE(List->verticalScrollBar()->value(), 0);
        QCOMPARE(SelectedRow(), 1);
        QCOMPARE(List->SelectedCount(), 1);
    }

    void appendedRowsRepaintOnlyWhereTheyShow_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("added");
        QTest::newRow("into the empty list") << 0 << 2;
        QTest::newRow("below the last row, in view") << 2 << 1;
        QTest::newRow("below the visible area") << 30 << 5;
    }

    // A flood past the view's end must not repaint what the user is reading at every delivery.
    void appendedRowsRepaintOnlyWhereTheyShow() {
        QFETCH(int, before);
        QFETCH(int, added);
        // A Qt that wires its view differently leaves the list to Qt's own handling: correct,
        // but every append then repaints all rows in view, which the checks below catch.
        AddDevices(before);
        QScrollBar* scroll = List->verticalScrollBar();
        // The scroll bar counts in pixels: the height of all rows less the height of the view, and
        // 0 while they fit. The viewport is read at each call because its size can change in
        // between.
        const auto expectedMaximum = [&](int rows) {
            return std::max(0, rows * List->VTSMeasureItem() - List->viewport()->height());
        };
        QTRY_COMPARE(scroll->maximum(), expectedMaximum(before));
        // The scroll bar that the rows before brought narrows the view, and the columns follow:
        // that repaints all of it, once the view has laid itself out again.
        QTRY_COMPARE(scroll->isVisible(), expectedMaximum(before) > 0);
        // Whatever the rows before asked to repaint (on a busy machine, later than any fixed
        // wait) is painted before the recording starts: a pixel asked last is painted with it.
        const QRect marker(0, 0, 1, 1);
        {
            // The inner scope ends this recorder before the real one starts, so paint events from
            // the preparation do not end up in the measured region.
            QRegion settled;
            TPaintRecorder settling(List->viewport(), settled);
            List->viewport()->update(marker);
            QTRY_VERIFY(settled.contains(marker.topLeft()));
        }
        QRegion painted;
        TPaintRecorder recorder(List->viewport(), painted);
        std::vector<TDeviceReply> more;
        for (int n = 0; n < added; ++n)
            more.push_back(Device(before + n + 1));
        Entries->Append(more);
        // Once the range is right and the timers due have run, whatever the append asked to
        // repaint is asked; one more pixel, asked last, is painted together with it.
        QTRY_COMPARE(scroll->maximum(), expectedMaximum(before + added));
        QCoreApplication::processEvents();
        List->viewport()->update(marker);
        QTRY_VERIFY(painted.contains(marker.topLeft()));
        // Row number 'before' is the first new one, so its position can be asked only after the
        // append. With 2 rows before and 1 added this is the third row's strip. With 30 before it
        // lies below the view, the intersection is empty, and only the marker may have been
        // painted.
        const QRect rows(0, List->rowViewportPosition(before), List->viewport()->width(),
                         added * List->VTSMeasureItem());
        QCOMPARE(painted, QRegion(rows & List->viewport()->rect()) + marker);
        // What the screen shows is what a full repaint draws.
        const QImage fresh = List->viewport()->grab().toImage();
        const QPoint origin = List->viewport()->mapTo(Window.get(), QPoint());
        // Compares the pixels on screen with the fresh rendering, which catches an area that
        // needed repainting but was left out. Both images are brought to one format because QImage
        // comparison takes the format into account.
        const QImage shown =
            Window->screen()
                ->grabWindow(Window->winId(), origin.x(), origin.y(), fresh.width(), fresh.height())
                .toImage()
                .convertToFormat(fresh.format());
        QCOMPARE(shown, fresh);
    }

    void elidesWithThreeFullStops_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("fits") << "WrenGate v1.2.10.0" << 400;
        QTest::newRow("narrow") << "WrenGate v255.255.255.255" << 80;
        QTest::newRow("nothing fits") << "WrenGate v1.0.0.0" << 2;
        QTest::newRow("ampersand kept") << "A&B device" << 400;
    }

    void elidesWithThreeFullStops() {
        QFETCH(QString, text);
        QFETCH(int, width);
        const QFontMetrics metrics(List->font());
        const QString shown = ElideWithDots(text, metrics, width);
        // Text that fits has to come back untouched, ampersand included; the checks after this are
        // for shortened text only.
        if (metrics.horizontalAdvance(text) <= width) {
            QCOMPARE(shown, text);
            return;
        }
        QVERIFY(shown.endsWith(QStringLiteral("...")));
        const QString kept = shown.chopped(3);
        QVERIFY(text.startsWith(kept));
        // Three full stops are the least that is shown, so with a width of 2 they may stick out.
        // As soon as one character of the text is kept, the whole has to fit.
        QVERIFY(kept.isEmpty() || metrics.horizontalAdvance(shown) <= width);
        // One more character would no longer fit, so the text kept is the longest possible and not
        // merely short enough.
        QVERIFY(metrics.horizontalAdvance(text.left(kept.size() + 1) + "...") > width);
    }

    // Below the rows the outcome depends on the selection: with a row selected the double-click
    // asks to open, with none there is nothing to open. The header and the other buttons raise
    // nothing even with a row selected.
    void doubleClickRaisesTheEventInTheRowsAreaOnly_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("selectedBefore");
        QTest::addColumn<int>("events");
        QTest::newRow("on a row") << "row" << Qt::LeftButton << false << 1;
        QTest::newRow("below the rows") << "below" << Qt::LeftButton << true << 1;
        QTest::newRow("below the rows with none selected")
            << "below" << Qt::LeftButton << false << 0;
        QTest::newRow("on the header") << "header" << Qt::LeftButton << true << 0;
        QTest::newRow("right on a row") << "row" << Qt::RightButton << true << 0;
        QTest::newRow("middle on a row") << "row" << Qt::MiddleButton << true << 0;
    }

    void doubleClickRaisesTheEventInTheRowsAreaOnly() {
        QFETCH(QString, where);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, selectedBefore);
        QFETCH(int, events);
        AddDevices(2);
        if (selectedBefore)
            QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, RowCentre(0));
        // Created after the click that selects, so that only the double-click is counted.
        QSignalSpy raised(List, &THostList::OpenRequested);
        if (where == "header")
            QTest::mouseDClick(List->horizontalHeader()->viewport(), button, {}, QPoint(30, 8));
        else
            QTest::mouseDClick(List->viewport(), button, {},
                               where == "row" ? RowCentre(1) : QPoint(30, 200));
        QCOMPARE(raised.count(), events);
    }

    void enterAsksToOpen_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("events");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
        // Qt marks this key with the keypad modifier, so a plain test for no modifiers would
        // refuse it, while Shift has to be refused.
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
        QTest::newRow("Shift+Return")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0;
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 0;
    }

    void enterAsksToOpen() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, events);
        AddDevices(2);
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, RowCentre(1));
        QSignalSpy raised(List, &THostList::OpenRequested);
        QTest::keyClick(List, Qt::Key(key), modifiers);
        QCOMPARE(raised.count(), events);
        QCOMPARE(SelectedRow(), 1);
    }

    // A selected row of -1 leaves the list without a selection; the clipboard must then keep what
    // it held and not be emptied.
    void copyPutsTheSelectedAddressOnTheClipboard_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("selectedRow");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::newRow("Ctrl+C") << QKeySequence(Qt::CTRL | Qt::Key_C) << 1 << "10.0.0.2";
        QTest::newRow("Ctrl+Insert") << QKeySequence(Qt::CTRL | Qt::Key_Insert) << 2 << "10.0.0.3";
        QTest::newRow("Ctrl+C without a selection")
            << QKeySequence(Qt::CTRL | Qt::Key_C) << -1 << "before";
    }

    void copyPutsTheSelectedAddressOnTheClipboard() {
        QFETCH(QKeySequence, keys);
        QFETCH(int, selectedRow);
        QFETCH(QString, clipboardAfter);
        AddDevices(3);
        // A known text, so that an address left by an earlier case cannot pass for a fresh copy.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        if (selectedRow >= 0)
            QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, RowCentre(selectedRow));
        // The case without a selection has had no click to bring the focus here, and the shortcut
        // is meant to be tried on a focused list.
        List->setFocus();
        QTest::keySequence(List, keys);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
        QCOMPARE(SelectedRow(), selectedRow);
    }

    // As the count is said: once it settles, an emptied list at once.
    void descriptionCountsTheDevices() {
        QCOMPARE(List->accessibleDescription(), QStringLiteral("No devices"));
        AddDevices(1);
        // One device takes the singular. Arrivals are waited for, whereas the check after Clear()
        // is immediate and fails if emptying is delayed as well.
        QTRY_COMPARE(List->accessibleDescription(), QStringLiteral("1 device"));
        AddDevices(2);
        QTRY_COMPARE(List->accessibleDescription(), QStringLiteral("3 devices"));
        Entries->Clear();
        QCOMPARE(List->accessibleDescription(), QStringLiteral("No devices"));
    }

    void eachCellIsNamedByTheTextItShows() {
        AddDevices(2);
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(List)->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 2);
        // Headers must not count as a row or column here; otherwise cellAt would be shifted
        // against the model's own numbering, which the loop compares cell by cell.
        QCOMPARE(table->columnCount(), 2);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                QCOMPARE(table->cellAt(row, column)->text(QAccessible::Name),
                         Entries->VTSGetText(row, column));
    }

    void noEditingNoDrops() {
        AddDevices(1);
        QVERIFY(!(Entries->flags(Entries->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!List->acceptDrops());
        QVERIFY(!List->viewport()->acceptDrops());
        // The header tests press at a height of 8 and rely on this size to hit the header.
        QCOMPARE(List->horizontalHeader()->height(), 17);
        QVERIFY(!List->horizontalHeader()->sectionsClickable());
    }
};

QTEST_MAIN(HostListTest)
#include "HostListTest.moc"
