// The installer's windows on the offscreen platform, built from INSTALL.INI fixtures on
// temporary trees with a fake Wine prefix.
#include <QApplication>
#include <QTest>

#include "core/install/install_text.h"
#include "core/install/udev_rule.h"
#include "core/platform/text_codec.h"
#include "installer_fakes.h"
#include "support/temp_tree.h"
#include "tdir_form.h"
#include "tdriver_form.h"
#include "tform1.h"
#include "twin_info_form.h"

namespace edumac8 {
namespace {

using test::InstallerLog;
using test::TempTree;

// Qt Test runs each private slot as a test and calls init and cleanup around every one, so each
// test starts from a new temporary tree and an empty log.
class InstallerWindowsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TempTree> t_;
  // Records what the fake services were asked to do (errors, opened paths, modal dialogs,
  // information messages, rule installs). It also holds the switches and the answer callback that
  // tests set to steer those services.
  InstallerLog log_;

  std::string Lab() const { return t_->Path("lab"); }
  std::string Prefix() const { return t_->Path("wine"); }

  // Fixtures are written in UTF-8 in this source and converted to GB2312 on the way to disk, which
  // is the encoding the installer reads.
  void WriteIni(const std::string& utf8) const { t_->Write("lab/INSTALL.INI", Utf8ToGb2312(utf8)); }
  // Each call builds a new window from the file as it is at that moment. The fake services see the
  // wine prefix and use the sys, modules and rules directories under the tree in place of the
  // system's. The window is shown because Shown tests the buttons' visibility.
  std::unique_ptr<TForm1> Menu(bool chinese) {
    auto form = std::make_unique<TForm1>(
        install::LoadInstallMenu(Lab(), chinese),
        test::FakeServices(log_, {Prefix()},
                           {t_->Path("sys"), t_->Path("modules"), {t_->Path("rules")}}));
    form->show();
    return form;
  }
  // Collects the captions of visible buttons from 1 to kButtons in order, skipping hidden ones, so
  // the list matches what a user would see.
  QStringList Shown(const TForm1& form) const {
    QStringList captions;
    for (int n = 1; n <= TForm1::kButtons; ++n)
      if (form.CMD(n)->isVisible()) captions << form.CMD(n)->text();
    return captions;
  }
  // This is the smallest Keil setup the driver window detects: a C: link, a TOOLS.INI with one C51
  // driver line, the C51 compiler, and the PVX51.DLL the lab ships.
  void KeilTree() const {
    t_->Mkdir("wine/drive_c");
    t_->Link("../drive_c", "wine/dosdevices/c:");
    t_->Write("wine/drive_c/Keil/TOOLS.INI", "[C51]\r\nTDRV1=BIN\\MON51.DLL(\"M\")\r\n");
    t_->Write("wine/drive_c/Keil/C51/BIN/C51.EXE", "");
    t_->Write("lab/PVX51.DLL", "driver");
  }

 private slots:
  // The lab directory is created even for tests that write no INSTALL.INI, such as
  // defaultCaptionWithoutATitle.
  void init() {
    t_ = std::make_unique<TempTree>();
    log_ = InstallerLog{};
    t_->Mkdir("lab");
  }
  void cleanup() { t_.reset(); }

  // gone.sh is listed but never written, so only the entry whose file exists gets a button, after
  // the built-in USB driver button.
  void menuFromTheFileInBothLanguages() {
    WriteIni(
        "TITLE,\"\",\"实验室安装\",\"Lab Setup\"\r\n"
        "QUOR,\"setup.sh\",\"安装工具\",\"Install Tools\"\r\n"
        "QUOR,\"gone.sh\",\"缺\",\"Gone\"\r\n");
    t_->Write("lab/setup.sh", "");

    auto en = Menu(false);
    QCOMPARE(en->windowTitle(), QString("Lab Setup"));
    QCOMPARE(Shown(*en), (QStringList{"Install USB Driver", "Install Tools"}));
    QCOMPARE(en->Label1()->text(), QString("Open Teaching Lab"));
    // Position and button style depend on the language. English puts the label at x 50 with raised
    // buttons, and Chinese puts it at x 102 with autoRaise buttons.
    QCOMPARE(en->Label1()->x(), 50);
    QVERIFY(!en->CMD(1)->autoRaise());

    auto cn = Menu(true);
    QCOMPARE(cn->windowTitle(), QString("实验室安装"));
    QCOMPARE(Shown(*cn), (QStringList{"安装 USB 驱动", "安装工具"}));
    QCOMPARE(cn->Label1()->text(), QString("开源教学实验室"));
    QCOMPARE(cn->Label1()->x(), 102);
    QVERIFY(cn->CMD(1)->autoRaise());  // transparent buttons
    QVERIFY(log_.errors.isEmpty());
  }

  // With no INSTALL.INI at all the window still opens, with a built-in caption in each language.
  void defaultCaptionWithoutATitle() {
    QCOMPARE(Menu(false)->windowTitle(), QString("EDUMAC8 Setup"));
    QCOMPARE(Menu(true)->windowTitle(), QString("EDUMAC8 安装程序"));
  }

  // The eight rectangles are fixed, with y stepping alternately by 43 and 44 from 16 (16, 59, 103,
  // ... 320). With no file, only the USB button is visible.
  void buttonsSitWhereTheyAlwaysHave() {
    auto form = Menu(false);
    const int ys[] = {16, 59, 103, 146, 190, 233, 277, 320};
    for (int n = 1; n <= TForm1::kButtons; ++n)
      QCOMPARE(form->CMD(n)->geometry(), QRect(50, ys[n - 1], 310, 30));
    QVERIFY(form->CMD(1)->isVisible());
    QVERIFY(!form->CMD(2)->isVisible());  // hidden until filled
  }

  // Eight file entries plus the USB driver make nine menu entries, but there are only eight
  // buttons, so P8 gets none.
  void nineEntriesShowEightButtons() {
    std::string ini;
    for (int i = 1; i <= 8; ++i) {
      ini += "QUOR,\"p" + std::to_string(i) + "\",\"c\",\"P" + std::to_string(i) + "\"\n";
      t_->Write("lab/p" + std::to_string(i), "");
    }
    WriteIni(ini);
    auto form = Menu(false);
    QCOMPARE(form->Menu().Entries.size(), std::size_t(9));
    QCOMPARE(Shown(*form),
             (QStringList{"Install USB Driver", "P1", "P2", "P3", "P4", "P5", "P6", "P7"}));
  }

  // A bad line yields one error that carries a line number. The title read before it still
  // applies, and no buttons are shown, not even the USB one.
  void brokenIniEmptiesTheMenuAndNamesTheLine() {
    WriteIni("TITLE,\"\",\"c\",\"Lab\"\n\n;x\nQUOR,\"a\",\"b\",\"c\"\nBOGUS\n");
    auto form = Menu(false);
    QCOMPARE(log_.errors, QStringList{"INSTALL.INI Error (Line: 3)"});
    QVERIFY(Shown(*form).isEmpty());
    QCOMPARE(form->windowTitle(), QString("Lab"));
    // Hiding and showing the window again must not repeat the error, because it is reported once
    // per window.
    form->hide();
    form->show();
    QCOMPARE(log_.errors.size(), 1);  // told once
  }

  // The entry spells Tools\Setup.sh with a backslash and capitals, while the disk holds
  // lab/tools/setup.sh. The opened path shows that the entry resolves to the existing file. Button
  // 2 is used because button 1 is always the USB driver.
  void programEntryOpensItsFile() {
    WriteIni("QUOR,\"Tools\\Setup.sh\",\"c\",\"Setup\"\n");
    t_->Write("lab/tools/setup.sh", "");
    auto form = Menu(true);
    QTest::mouseClick(form->CMD(2), Qt::LeftButton);
    QCOMPARE(log_.opened, QStringList{QString::fromStdString(t_->Path("lab/tools/setup.sh"))});
    QVERIFY(log_.errors.isEmpty());

    // With launchSucceeds false the fake reports a failed launch, and the Chinese window words the
    // error with the full path.
    log_.launchSucceeds = false;
    form->RunEntry(2);
    QCOMPARE(log_.errors,
             QStringList{"无法打开: " + QString::fromStdString(t_->Path("lab/tools/setup.sh"))});

    // A file removed since the menu was built is reported, not started.
    std::filesystem::remove(t_->Path("lab/tools/setup.sh"));
    // The launch would succeed now, but the file is gone. opened stays at 2, which counts the
    // earlier failed launch as an attempt, and a second error is logged instead.
    log_.launchSucceeds = true;
    form->RunEntry(2);
    QCOMPARE(log_.opened.size(), 2);
    QCOMPARE(log_.errors.size(), 2);
  }

  // The web label is bold and underlined with a hand cursor, and clicking it asks the services to
  // open the address.
  void webAddressOpens() {
    auto form = Menu(false);
    QVERIFY(form->Label3()->font().bold() && form->Label3()->font().underline());
    QCOMPARE(form->Label3()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(form->Label3(), Qt::LeftButton);
    QCOMPARE(log_.opened, QStringList{"http://www.edumac8.example"});
  }

  // The cdc_acm directory under sys/module makes the driver count as loaded. The answer callback
  // runs while the dialog is modal: it records the dialog's three texts, writes the rule file as
  // the privileged helper would, clicks OK, and reports whether the dialog was accepted.
  void usbEntryShowsTheMachineAndInstallsTheRule() {
    t_->Mkdir("sys/module/cdc_acm");
    auto form = Menu(false);
    TWinInfoF& info = form->WinInfoForm();
    QStringList whileShown;
    log_.answer = [&](QDialog& d) {
      whileShown << info.WinInfo()->text() << info.l1()->text() << info.l2()->text();
      t_->Write("rules/70-edumac8-box.rules", install::kUdevRule);  // what pkexec would do
      info.OkBtn()->click();
      return d.result() == QDialog::Accepted;
    };
    QTest::mouseClick(form->CMD(1), Qt::LeftButton);
    // Exactly one modal dialog was run, identified by its class name.
    QCOMPARE(log_.modal, QStringList{"edumac8::TWinInfoF"});
    QCOMPARE(whileShown.size(), 3);
    QVERIFY(whileShown[0].contains("  Linux "));
    QCOMPARE(whileShown[1], QString("cdc_acm driver loaded"));
    // The rule file did not exist while the dialog opened, so l2 reported it missing. After OK, l2
    // names the file that was written.
    QCOMPARE(whileShown[2], QString("USB access rule not installed"));
    QCOMPARE(log_.ruleInstalls, 1);
    QCOMPARE(log_.informations.size(), 1);
    QVERIFY(log_.informations[0].startsWith("USB access rule installed. Please unplug the box"));
    QCOMPARE(info.l2()->text(), "USB access rule installed: " +
                                    QString::fromStdString(t_->Path("rules/70-edumac8-box.rules")));
    QCOMPARE(info.result(), int(QDialog::Accepted));
  }

  // No cdc_acm directory is created, so l1 reports the driver missing in Chinese. With
  // ruleSucceeds false, the helper's output is appended to the error, the dialog keeps its
  // Rejected result, and OK stays enabled.
  void failedRuleInstallKeepsTheDialog() {
    auto form = Menu(true);
    TWinInfoF& info = form->WinInfoForm();
    info.Refresh();
    QCOMPARE(info.l1()->text(), QString("未找到 cdc_acm 驱动, 实验仪的串口无法使用"));
    log_.ruleSucceeds = false;
    log_.ruleOutput = "pkexec: Not authorized";
    info.setResult(QDialog::Rejected);
    info.OkClick();
    QCOMPARE(log_.errors, QStringList{"USB 访问规则安装失败: pkexec: Not authorized"});
    QCOMPARE(info.result(), int(QDialog::Rejected));
    QVERIFY(info.OkBtn()->isEnabled());
  }

  // With the Keil tree present, the KEIL_C51 entry gets a button that opens a window with fixed
  // geometry. The Keil path is shown as a Linux path, with its C:\Keil form as the tooltip.
  void driverWindowRegistersTheDetectedKeil() {
    KeilTree();
    // The entry spells pvx51.dll in lower case while the lab holds PVX51.DLL, and the registered
    // line keeps the spelling from the INI.
    WriteIni("KEIL_C51,\"pvx51.dll\",\"PVX 调试器\",\"PVX Debugger\"\n");
    auto form = Menu(false);
    QCOMPARE(Shown(*form), (QStringList{"Install USB Driver", "Install KEIL Driver"}));
    QTest::mouseClick(form->CMD(2), Qt::LeftButton);
    TDriverForm& d = form->DriverForm();
    QVERIFY(d.isVisible());
    QCOMPARE(d.windowTitle(), QString("Install Keil Driver"));
    QCOMPARE(d.BoxKeil()->title(), QString("Keil Destination"));
    QCOMPARE(d.DirBtnKeil()->text(), QString("Browse..."));
    QCOMPARE(d.Install()->text(), QString("Install"));
    QCOMPARE(d.size(), QSize(567, 466));
    QCOMPARE(d.Memo1()->geometry(), QRect(16, 16, 529, 273));
    QCOMPARE(d.BoxKeil()->geometry(), QRect(16, 312, 529, 49));
    QCOMPARE(d.PathKeil()->geometry(), QRect(8, 16, 409, 20));
    QCOMPARE(d.DirBtnKeil()->geometry(), QRect(432, 16, 75, 25));
    QCOMPARE(d.Install()->geometry(), QRect(360, 384, 185, 25));
    QCOMPARE(d.PathKeil()->text(), QString::fromStdString(t_->Path("wine/drive_c/Keil")));
    QCOMPARE(d.PathKeil()->toolTip(), QString("C:\\Keil"));

    // Blanks appended to the path are gone after Install, as the edit's text shows.
    d.PathKeil()->setText(d.PathKeil()->text() + "  ");
    QTest::mouseClick(d.Install(), Qt::LeftButton);
    QCOMPARE(d.PathKeil()->text(), QString::fromStdString(t_->Path("wine/drive_c/Keil")));
    QCOMPARE(d.Memo1()->toPlainText(),
             QString("C51: pvx51.dll(\"PVX Debugger\")  KEIL Driver installed\n"
                     "Please select PVX driver in Keil/Option/Debug\n"));
    // Registration appends TDRV2, the number after the existing TDRV1. It points at the driver
    // under C:\Keil\C51\BIN with the English caption in parentheses, keeping CRLF line ends.
    QCOMPARE(t_->Read("wine/drive_c/Keil/TOOLS.INI"),
             "[C51]\r\nTDRV1=BIN\\MON51.DLL(\"M\")\r\n"
             "TDRV2=C:\\Keil\\C51\\BIN\\pvx51.dll(\"PVX Debugger\")\r\n");

    // Closing only hides the window; the report stays until the next install.
    d.close();
    QVERIFY(!d.isVisible());
    form->RunEntry(2);
    QVERIFY(d.isVisible());
    QVERIFY(d.Memo1()->toPlainText().startsWith("C51: "));
  }

  // With no Keil tree the path edit shows a prompt instead of a path. Opening the window leaves an
  // earlier report in place, and Install empties it.
  void driverWindowWithoutKeil() {
    t_->Write("lab/PVX51.DLL", "driver");
    WriteIni("KEIL_C51,\"pvx51.dll\",\"PVX 调试器\",\"PVX Debugger\"\n");
    auto form = Menu(true);
    TDriverForm& d = form->DriverForm();
    d.Memo1()->setPlainText("earlier report");
    d.OpenDriverWindow();
    QCOMPARE(d.windowTitle(), QString("安装 KEIL 驱动"));
    QCOMPARE(d.PathKeil()->text(), QString("请先安装 Keil 软件"));
    QCOMPARE(d.Memo1()->toPlainText(), QString("earlier report"));
    d.InstallClick();
    QCOMPARE(d.Memo1()->toPlainText(), QString());
  }

  // A second tree, Keil v5, gives the dialog somewhere else to go. The dialog must open on the
  // current Keil path.
  void browsingChoosesTheKeilDirectory() {
    KeilTree();
    t_->Mkdir("wine/drive_c/Keil v5/C51");
    WriteIni("KEIL_C51,\"pvx51.dll\",\"c\",\"e\"\n");
    auto form = Menu(false);
    TDriverForm& d = form->DriverForm();
    d.OpenDriverWindow();
    TDirForm& dir = form->DirForm();
    QStringList texts;
    // Returning true stands for OK, after which the edit takes the dialog's directory as both text
    // and Windows-form tooltip.
    log_.answer = [&](QDialog&) {
      texts << dir.windowTitle() << dir.Okbtn()->text() << dir.Cancel()->text()
            << dir.Help()->text() << dir.Directory();
      // Up to the drive's root, then into the other Keil.
      emit dir.DirectoryListBox1()->itemActivated(dir.DirectoryListBox1()->item(0));
      const QList<QListWidgetItem*> found =
          dir.DirectoryListBox1()->findItems("Keil v5", Qt::MatchExactly);
      if (found.size() != 1) return false;
      emit dir.DirectoryListBox1()->itemActivated(found[0]);
      return true;
    };
    d.DirBtnKeilClick();
    QCOMPARE(texts, (QStringList{"Keil Destination", "OK", "Cancel", "Help",
                                 QString::fromStdString(t_->Path("wine/drive_c/Keil"))}));
    QCOMPARE(d.PathKeil()->text(), QString::fromStdString(t_->Path("wine/drive_c/Keil v5")));
    QCOMPARE(d.PathKeil()->toolTip(), QString("C:\\Keil v5"));

    // Activating the last drive entry, the Linux root, changes the directory inside the dialog
    // only.
    log_.answer = [&](QDialog&) {
      emit dir.DriveComboBox1()->activated(dir.DriveComboBox1()->count() - 1);
      return false;  // cancelled: the edit keeps its text
    };
    d.DirBtnKeilClick();
    QCOMPARE(d.PathKeil()->text(), QString::fromStdString(t_->Path("wine/drive_c/Keil v5")));
  }

  // A d: link to a directory outside the prefix adds drive D:, and the Linux root is always listed
  // last.
  void dirFormListsWineDrivesAndTrees() {
    t_->Mkdir("wine/drive_c/Program Files");
    t_->Mkdir("wine/drive_c/Keil/C51");
    t_->Mkdir("wine/drive_c/Keil/ARM");
    t_->Link("../drive_c", "wine/dosdevices/c:");
    t_->Mkdir("data/Labs");
    t_->Link(t_->Path("data"), "wine/dosdevices/d:");
    auto form = Menu(false);
    TDirForm& dir = form->DirForm();
    QCOMPARE(dir.size(), QSize(311, 234));
    QCOMPARE(dir.DriveComboBox1()->geometry(), QRect(8, 32, 297, 20));
    QCOMPARE(dir.DirectoryListBox1()->geometry(), QRect(8, 56, 297, 129));
    QCOMPARE(dir.Okbtn()->geometry(), QRect(32, 200, 75, 25));
    QCOMPARE(dir.Cancel()->geometry(), QRect(128, 200, 75, 25));
    QCOMPARE(dir.Help()->geometry(), QRect(224, 200, 75, 25));
    QCOMPARE(dir.DriveComboBox1()->count(), 3);  // C:, D: and the Linux root
    QVERIFY(dir.DriveComboBox1()->itemText(0).startsWith("C:  "));
    QVERIFY(dir.DriveComboBox1()->itemText(1).startsWith("D:  "));
    QCOMPARE(dir.DriveComboBox1()->itemText(2), QString("/"));

    // The rows are the drive's root path, then the directory itself, then its subdirectories (ARM
    // before C51). The selected row is the directory itself.
    dir.SetDirectory(QString::fromStdString(t_->Path("wine/drive_c/Keil")));
    QCOMPARE(dir.DriveComboBox1()->currentIndex(), 0);
    QStringList rows;
    for (int i = 0; i < dir.DirectoryListBox1()->count(); ++i)
      rows << dir.DirectoryListBox1()->item(i)->text();
    QCOMPARE(rows,
             (QStringList{QString::fromStdString(t_->Path("wine/drive_c")), "Keil", "ARM", "C51"}));
    QCOMPARE(dir.DirectoryListBox1()->currentRow(), 1);
    QCOMPARE(dir.SelectDir()->toolTip(), QString::fromStdString(t_->Path("wine/drive_c/Keil")));

    // Choosing D: moves to the data directory, which lists itself and its one subdirectory Labs.
    emit dir.DriveComboBox1()->activated(1);
    QCOMPARE(dir.Directory(), QString::fromStdString(t_->Path("data")));
    QCOMPARE(dir.DirectoryListBox1()->count(), 2);

    // A directory that does not exist leaves the drive selection on C:, and Help shows one
    // information message.
    dir.SetDirectory("/no/such/directory");
    QCOMPARE(dir.DriveComboBox1()->currentIndex(), 0);
    dir.HelpClick();
    QCOMPARE(log_.informations.size(), 1);
  }
};

}  // namespace
}  // namespace edumac8

// QTEST_MAIN supplies main with the QApplication that the widgets need. The .moc include provides
// the Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(edumac8::InstallerWindowsTest)
#include "installer_windows_test.moc"
