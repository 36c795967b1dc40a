#pragma once

// What the drawing targets share: the application that fonts need.
#include <QGuiApplication>

namespace fuzz
{

// A QGuiApplication on the offscreen platform, made once for the whole run; `nome` is the
// program's name.
inline void aplicacaoGrafica(const char *nome)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(nome), nullptr};
    static QGuiApplication app(argc, argv);
}

} // namespace fuzz
