// SPDX-License-Identifier: MIT
// The yardstick for the program's start-up and keystrokes: a plain Qt
// program that builds the same window as kmw417 (the same six standard
// controls with the same texts and geometry) directly in main. Its one piece
// of logic is the keystroke's: on each change of the edit it reads the text
// with std::from_chars, divides by 0.666 and writes the quotient with
// std::to_chars into the label, which fits itself to the text as kmw417's
// does.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <charconv>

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

  QObject::connect(edit, &QLineEdit::textChanged, label, [label](const QString& text) {
    const QByteArray bytes = text.toLatin1();
    double amount = 0;
    std::from_chars(bytes.data(), bytes.data() + bytes.size(), amount);
    std::array<char, 32> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), amount / 0.666);
    label->setText(QString::fromLatin1(digits.data(), written.ptr - digits.data()));
    label->adjustSize();
  });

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
