// SPDX-License-Identifier: MIT
// The yardstick for the program's start-up: a plain Qt program that builds
// the same window as kmw417 (the same six standard controls with the same
// texts and geometry) directly in main, with no logic behind it.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);

  QWidget window;
  window.setWindowTitle(QStringLiteral("KMW417, Units. Vers:16 May 16"));
  window.setGeometry(13, 128, 352, 188);

  auto* edit = new QLineEdit(QStringLiteral("Edit1"), &window);
  edit->setGeometry(24, 8, 80, 21);

  auto* label = new QLabel(QStringLiteral("Label1"), &window);
  label->move(32, 40);
  label->adjustSize();

  auto* version = new QPushButton(QStringLiteral("SubUnit Version"), &window);
  version->setGeometry(216, 8, 118, 25);

  auto* memo = new QPlainTextEdit(QStringLiteral("meErrCodes"), &window);
  memo->setGeometry(32, 112, 208, 64);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto* codes = new QPushButton(QStringLiteral("List Err Codes"), &window);
  codes->setGeometry(216, 40, 118, 25);

  auto* twoStrings = new QPushButton(QStringLiteral("Demo Two Strings"), &window);
  twoStrings->setGeometry(216, 72, 118, 25);

  // Shown active with the focus in the edit, as the program shows its window.
  window.show();
  window.activateWindow();
  edit->setFocus();
  edit->selectAll();
  return app.exec();
}
