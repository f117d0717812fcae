// The one QApplication of the Qt tests, made on first use.
#pragma once

#include <QApplication>

namespace karvel::test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace karvel::test
