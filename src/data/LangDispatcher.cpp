#include "data/LangDispatcher.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

#include <atomic>

namespace {

// One translation of the module's texts at a time, for the whole process.
QPointer<QTranslator> g_tradutor;
// Read wherever a number is formatted for a user, on whatever thread.
std::atomic<int> g_instalado = 1;

void instalar(int language)
{
    if (language == g_instalado)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (g_tradutor) {
        QCoreApplication::removeTranslator(g_tradutor);
        delete g_tradutor.data();
    }
    g_instalado = 1;
    if (language == 1)
        return;
    auto *tradutor = new QTranslator(app);
    const QString arquivo = language == 2 ? QStringLiteral(":/i18n/conferencia_es.qm")
                                          : QStringLiteral(":/i18n/conferencia_en.qm");
    if (!tradutor->load(arquivo)) {
        delete tradutor;
        return;
    }
    QCoreApplication::installTranslator(tradutor);
    g_tradutor = tradutor;
    g_instalado = language;
}

} // namespace

void LangDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > m_names.size())
        return;
    m_active = language;
    instalar(language);
}

int LangDispatcher::installedLanguage() { return g_instalado; }
