/*
 * Drives the memory dump window of a fresh ViewsFixture with keystrokes, mouse clicks and actions,
 * then checks the machine's memory, its current record, the cursor and the error list. Each slot
 * picks a cell with SetCurrentCell and types into Grid(). A finished entry is written to both
 * f.m().EM and CurrentRecord, and later Trace calls show whether the next micro-step sees it. Two
 * slots call the free helpers InDumpSelection and DumpCellText directly, with no window.
 * RunMemoryWindowTest runs every slot through QTest::qExec and returns its result.
 */
#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <atomic>
#include <thread>

#include "gui/views/dump_grid_rules.h"
#include "views_fixture.h"

using namespace edumac8;
using namespace edumac8::test;

class MemoryWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // A byte cell {row, c} holds address row*16 + c - 1, so {1,1} is 0x10. Two digits commit the
  // byte at once and move the cursor to the next byte column.
  void twoDigitsWriteTheByteAndAdvance() {
    ViewsFixture f;
    f.memory.SetCurrentCell({1, 1});  // address 0x10
    QTest::keyClicks(f.memory.Grid(), "41");
    QCOMPARE(f.m().EM[0x10], 0x41);
    QCOMPARE(f.m().CurrentRecord.EM[0x10], 0x41);
    QCOMPARE(f.memory.CurrentCell(), (DumpCell{1, 2}));
    // The text column of row 1 starts with the written byte's character.
    QCOMPARE(DumpCellText(f.m().EM, 1, kDumpTextColumn).substr(0, 1), std::string("A"));
    QVERIFY(f.errors.isEmpty());
  }

  // The typed byte at address 0 must be the one fetched by the very next Trace, so IR and uPC both
  // read 0x14 afterwards.
  void theNextMicroStepFetchesTheEditedByte() {
    ViewsFixture f;
    f.memory.SetCurrentCell({0, 1});
    QTest::keyClicks(f.memory.Grid(), "14");  // ADD A,@R0 at address 0
    f.wb.control.Trace();                     // the fetch
    QCOMPARE(f.m().history.Newest().state[Field::IR], 0x14);
    QCOMPARE(f.m().history.Newest().state[Field::uPC], 0x14);
  }

  void anEditAfterALookBackKeepsTheNewerMemory() {
    ViewsFixture f;
    f.memory.SetCurrentCell({2, 1});
    QTest::keyClicks(f.memory.Grid(), "11");  // EM[0x20], after the reset record
    f.wb.control.Trace();
    f.wb.control.Trace();
    // Selecting trace row 0 makes f.m().EM show the reset record's memory, while the edit made
    // before stays in CurrentRecord.
    f.trace.Grid()->setCurrentIndex(f.trace.Grid()->model()->index(0, 0));  // the reset record
    QCOMPARE(f.m().EM[0x20], 0x00);                                         // shown as it was
    QTest::keyClicks(f.memory.Grid(), "22");                                // EM[0x21]
    // The edit typed while the old record is shown also goes to CurrentRecord, next to the earlier
    // one, and the next Trace carries 0x11 forward.
    QCOMPARE(f.m().CurrentRecord.EM[0x20], 0x11);
    QCOMPARE(f.m().CurrentRecord.EM[0x21], 0x22);
    f.wb.control.Trace();
    QCOMPARE(f.m().history.Newest().EM[0x20], 0x11);
  }

  // "G1" is refused as a whole: one error text, memory unchanged, the cursor still on {2,5}
  // (address 0x24) and no edit left open.
  void aBadEntryIsRefusedWithMessage308() {
    ViewsFixture f;
    const ProgramMemory before = f.m().EM;
    f.memory.SetCurrentCell({2, 5});
    QTest::keyClicks(f.memory.Grid(), "G1");
    QCOMPARE(f.errors, QStringList{"非法字符 \"G1\""});
    QCOMPARE(f.m().EM, before);
    QCOMPARE(f.memory.CurrentCell(), (DumpCell{2, 5}));
    QVERIFY(!f.memory.Editing());
  }

  // One digit keeps the edit open. Return commits it as 0x07 at {3,3}, which is 3*16 + 3 - 1 =
  // 0x32.
  void oneDigitAndEnterWritesItsValue() {
    ViewsFixture f;
    f.memory.SetCurrentCell({3, 3});
    QTest::keyClicks(f.memory.Grid(), "7");
    QVERIFY(f.memory.Editing());
    QTest::keyClick(f.memory.Grid(), Qt::Key_Return);
    QCOMPARE(f.m().EM[0x32], 0x07);
  }

  // Backspace drops the pending 9, so the byte at {0,2} (address 0x01) becomes 0xAB rather than
  // 0x9A.
  void backspaceTakesBackTheTypedDigit() {
    ViewsFixture f;
    f.memory.SetCurrentCell({0, 2});
    QTest::keyClicks(f.memory.Grid(), "9");
    QTest::keyClick(f.memory.Grid(), Qt::Key_Backspace);
    QTest::keyClicks(f.memory.Grid(), "AB");
    QCOMPARE(f.m().EM[0x01], 0xAB);
  }

  // {15,16} is address 0xFF, the last byte. Lower-case digits are accepted there, and the cursor
  // stays put because there is no next cell.
  void theLastCellKeepsTheCursor() {
    ViewsFixture f;
    f.memory.SetCurrentCell({15, 16});
    QTest::keyClicks(f.memory.Grid(), "ff");
    QCOMPARE(f.m().EM[0xFF], 0xFF);
    QCOMPARE(f.memory.CurrentCell(), (DumpCell{15, 16}));
  }

  // A pending digit is dropped by a click in the grid and by the ShowAsWord action. After that
  // action the byte view is still the checked one.
  void aClickOrAViewChoiceAbandonsTheEdit() {
    ViewsFixture f;
    const ProgramMemory before = f.m().EM;
    f.memory.SetCurrentCell({0, 1});
    QTest::keyClicks(f.memory.Grid(), "4");
    QTest::mouseClick(f.memory.Grid(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!f.memory.Editing());
    QTest::keyClicks(f.memory.Grid(), "5");
    f.memory.findChild<QAction*>("ShowAsWord")->trigger();
    QVERIFY(!f.memory.Editing());
    QVERIFY(f.memory.findChild<QAction*>("ShowAsByte")->isChecked());
    QCOMPARE(f.m().EM, before);
  }

  // The "Change" action and the menu's second action have the expected captions once DmpMenuPopup
  // has run.
  void theContextMenuTakesItsCaptionsFromTheMessageTable() {
    ViewsFixture f;
    f.memory.DmpMenuPopup();
    QCOMPARE(f.memory.findChild<QAction*>("Change")->text(), QString("修改"));
    QCOMPARE(f.memory.ContextMenu()->actions().at(1)->text(), QString("显示为"));
  }

  // Another thread holds a RunGuard on f.wb.control for about 30 ms. The main thread spins until
  // the guard is taken, so the typed commit must block until the guard is released.
  void anEditWaitsForTheStepInProgress() {
    ViewsFixture f;
    std::atomic<bool> held{false}, released{false};
    std::thread step([&] {
      RunGuard guard(f.wb.control);
      held = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      released = true;
    });
    while (!held) std::this_thread::yield();
    f.memory.SetCurrentCell({0, 1});
    QTest::keyClicks(f.memory.Grid(), "12");
    QVERIFY(released);  // the commit could not finish before the locks were free
    step.join();
    QCOMPARE(f.m().CurrentRecord.EM[0], 0x12);
  }

  // Each row gives a drag's start and end cells, a probe cell, and whether the probe is selected.
  // Example: from (1,8) to (3,2), row 1 is selected from column 8 on, row 2 wholly, and row 3 up
  // to column 2, so (1,7) and (3,3) fall outside.
  void aSelectionRunsInReadingOrder_data() {
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<int>("endRow");
    QTest::addColumn<int>("endColumn");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("inside");
    QTest::newRow("one row, backwards") << 2 << 9 << 2 << 4 << 2 << 6 << true;
    QTest::newRow("one row, outside") << 2 << 9 << 2 << 4 << 2 << 10 << false;
    QTest::newRow("start row after start") << 1 << 8 << 3 << 2 << 1 << 16 << true;
    QTest::newRow("start row before start") << 1 << 8 << 3 << 2 << 1 << 7 << false;
    QTest::newRow("row between") << 1 << 8 << 3 << 2 << 2 << 1 << true;
    QTest::newRow("end row up to end") << 1 << 8 << 3 << 2 << 3 << 2 << true;
    QTest::newRow("end row past end") << 1 << 8 << 3 << 2 << 3 << 3 << false;
    // An upward drag covers the same cells, so (2,12), in the row between, is inside.
    QTest::newRow("dragged upwards") << 3 << 2 << 1 << 8 << 2 << 12 << true;
    QTest::newRow("row outside") << 1 << 8 << 3 << 2 << 4 << 1 << false;
  }
  void aSelectionRunsInReadingOrder() {
    QFETCH(int, startRow);
    QFETCH(int, startColumn);
    QFETCH(int, endRow);
    QFETCH(int, endColumn);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, inside);
    QCOMPARE(InDumpSelection({startRow, startColumn}, {endRow, endColumn}, row, column), inside);
  }

  // Row 3 shows addresses 0x30 to 0x3F. Byte column 7 is 0x36, which holds 0xFF, and column 0
  // shows the row's address right-justified to four characters.
  void theTextColumnShowsOnlyPrintableCodes() {
    ProgramMemory em{};
    const std::uint8_t row[16] = {0x1F, 0x20, 0x41, 0x7E, 0x7F, 0x80, 0xFF, 0x00,
                                  0x30, 0x39, 0x5F, 0x61, 0x7A, 0x0D, 0x0A, 0x2E};
    std::copy(std::begin(row), std::end(row), em.begin() + 0x30);
    // Only codes 0x20 to 0x7E appear as themselves. 0x1F, 0x7F, 0x80, 0xFF, 0x00, 0x0D and 0x0A
    // all show as '.'.
    QCOMPARE(DumpCellText(em, 3, kDumpTextColumn), std::string(". A~....09_az..."));
    QCOMPARE(DumpCellText(em, 3, 0), std::string("  30"));
    QCOMPARE(DumpCellText(em, 3, 7), std::string("FF"));
  }
};

// The file has no main of its own. This entry runs the slots and returns qExec's result, which is
// nonzero when a slot failed.
int RunMemoryWindowTest(int argc, char** argv) {
  MemoryWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "memory_window_test.moc"
