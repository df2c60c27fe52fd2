// Pictures of the installer's windows for the README, from a lab's INSTALL.INI and a Keil tree
// in a temporary Wine prefix:
//   edumac8_installer_screenshots OUTDIR
// writes installer-menu-zh.png, installer-menu-en.png, installer-driver.png, installer-dir.png.
#include <QApplication>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

#include "core/platform/text_codec.h"
#include "installer_fakes.h"
#include "support/temp_tree.h"
#include "tdir_form.h"
#include "tdriver_form.h"
#include "tform1.h"

namespace {

using edumac8::test::TempTree;

// Builds everything the installer reads. It writes a GB2312 INSTALL.INI under lab with a title
// line, three QUOR entries and the KEIL_C51 and KEIL_ARM driver entries, creates the files those
// entries name, and sets up a Wine prefix whose drive C holds a Keil tree.
void MakeLab(const TempTree& t) {
  // The Chinese and English captions both go through Utf8ToGb2312, so the file is written in
  // GB2312 with CRLF line ends.
  t.Write("lab/INSTALL.INI",
          edumac8::Utf8ToGb2312(
              "TITLE,\"\",\"EDUMAC8 计算机组成原理实验系统 安装\",\"EDUMAC8 Workbench Setup\"\r\n"
              "QUOR,\"edumac8\",\"启动 EDUMAC8 实验系统\",\"Start the EDUMAC8 Workbench\"\r\n"
              "QUOR,\"HELP\\EDUMAC8.PDF\",\"使用手册\",\"User Manual\"\r\n"
              "QUOR,\"tools\\fpga-setup.sh\",\"安装 FPGA 开发工具\",\"Install the FPGA Tools\"\r\n"
              "KEIL_C51,\"PVX51.DLL\",\"PVX 单片机调试器\",\"PVX C51 Debugger\"\r\n"
              "KEIL_ARM,\"PVXARM.DLL\",\"PVX ARM 调试器\",\"PVX ARM Debugger\"\r\n"));
  // Each file named by an entry is created with one byte of content, because the window tests show
  // that an entry whose file is missing gets no button.
  for (const char* file : {"lab/edumac8", "lab/HELP/EDUMAC8.PDF", "lab/tools/fpga-setup.sh",
                           "lab/PVX51.DLL", "lab/PVXARM.DLL"})
    t.Write(file, "x");
  t.Mkdir("wine/drive_c/Program Files");
  // Wine finds drive C: through the dosdevices/c: link, so the link target is relative to the
  // dosdevices directory.
  t.Link("../drive_c", "wine/dosdevices/c:");
  // TOOLS.INI already lists drivers in both a C51 and an ARM section, so registering the PVX
  // drivers has existing lines to go beside.
  t.Write(
      "wine/drive_c/Keil/TOOLS.INI",
      "[C51]\r\nTDRV1=BIN\\MON51.DLL (\"Keil Monitor-51 Driver\")\r\n"
      "[ARM]\r\nCPUDLL0=SARM.DLL(TDRV0,TDRV1)\r\nTDRV0=BIN\\UL2ARM.DLL(\"ULINK2 ARM Debugger\")\r\n"
      "TDRV1=BIN\\JL2CM3.DLL(\"J-LINK / J-TRACE\")\r\n");
  // These files and the UV4 directory are empty markers; only their presence matters here.
  t.Write("wine/drive_c/Keil/C51/BIN/C51.EXE", "");
  t.Write("wine/drive_c/Keil/ARM/BIN/ARM.dll", "");
  t.Mkdir("wine/drive_c/Keil/UV4");
}

// Grabs the widget as it is painted now and saves it, and Qt picks the image format from the
// path's extension. The outcome goes to stdout on success and to stderr on failure, and the
// function returns whether the file was written.
bool Save(QWidget& w, const QString& path) {
  const bool saved = w.grab().save(path);
  std::fprintf(saved ? stdout : stderr, "%s %s\n",
               saved ? "Screenshot saved to" : "Could not write", qPrintable(path));
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // QApplication's constructor removes the Qt options it recognises from argc and argv, so this
  // check counts only the remaining arguments.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  // A fixed style, font families and point size make the pictures look the same on any desktop.
  // The CJK family comes first so the Chinese captions render, and the default family is the last
  // fallback.
  app.setStyle(QStyleFactory::create("Fusion"));
  QFont font = app.font();
  font.setFamilies({"Noto Sans CJK SC", "DejaVu Sans", font.family()});
  font.setPointSize(9);
  app.setFont(font);

  const QString out = argv[1];
  TempTree t;
  MakeLab(t);
  edumac8::test::InstallerLog log;
  // Builds a menu window in the chosen language from the lab directory, with fake services that
  // log into log and see the wine prefix.
  auto menu = [&](bool chinese) {
    return std::make_unique<edumac8::TForm1>(
        edumac8::install::LoadInstallMenu(t.Path("lab"), chinese),
        edumac8::test::FakeServices(log, {t.Path("wine")}));
  };
  auto cn = menu(true);
  auto en = menu(false);
  cn->show();
  en->show();
  // Opening the driver window and pressing Install fills its report from the Keil tree before the
  // picture is taken.
  cn->DriverForm().OpenDriverWindow();
  cn->DriverForm().InstallClick();
  edumac8::TDirForm& dir = cn->DirForm();
  // The directory dialog's captions are set to Chinese by hand, so its picture matches the Chinese
  // menu.
  dir.setWindowTitle("Keil 目标路径");
  dir.Okbtn()->setText("好");
  dir.Cancel()->setText("取消");
  dir.Help()->setText("帮助");
  dir.SetDirectory(QString::fromStdString(t.Path("wine/drive_c/Keil")));
  dir.show();

  int failures = 0;
  // The 300 ms delay lets the shown windows get laid out and painted before they are grabbed. Each
  // failed save adds one to failures, and any failure makes the exit code 1.
  QTimer::singleShot(300, &app, [&] {
    failures += !Save(*cn, out + "/installer-menu-zh.png");
    failures += !Save(*en, out + "/installer-menu-en.png");
    failures += !Save(cn->DriverForm(), out + "/installer-driver.png");
    failures += !Save(dir, out + "/installer-dir.png");
    app.exit(failures ? 1 : 0);
  });
  return app.exec();
}
