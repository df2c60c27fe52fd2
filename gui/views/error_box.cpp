/*
 * Returns a reporter that shows each text in a modal critical box; the QPointer drops a parent
 * that has been destroyed.
 */
#include "gui/views/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace edumac8 {

ErrorBox ModalErrorBox(QWidget* parent) {
  QPointer<QWidget> owner(parent);
  return [owner](const QString& text) {
    QMessageBox::critical(owner, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
  };
}

}  // namespace edumac8
