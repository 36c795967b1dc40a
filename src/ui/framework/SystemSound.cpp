/*
 * Sounds the beep or plays a file through an installed function when there is one, otherwise
 * through Qt or an external player. The two replacements live in function-local statics that the
 * setters assign by reference.
 */
#include "ui/framework/SystemSound.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

namespace ui {

namespace {

SystemSound::Beep &beepFunction()
{
    static SystemSound::Beep function;
    return function;
}

SystemSound::Play &playFunction()
{
    static SystemSound::Play function;
    return function;
}

bool playWithPlayer(const QString &path)
{
    // The desktop's sound server first, then ALSA's player; neither is a build dependency.
    for (const char *player : {"paplay", "pw-play", "aplay"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(player));
        // True means the player process started, not that the file was heard; a failed start moves
        // on to the next player.
        if (!program.isEmpty() && QProcess::startDetached(program, {path}))
            return true;
    }
    return false;
}

} // namespace

void SystemSound::beep()
{
    if (beepFunction())
        beepFunction()();
    else
        QApplication::beep();
}

bool SystemSound::play(const QString &path)
{
    // An installed function's false is final, with no fallback to the real player.
    return playFunction() ? playFunction()(path) : playWithPlayer(path);
}

void SystemSound::setBeep(Beep beep) { beepFunction() = std::move(beep); }

void SystemSound::setPlay(Play play) { playFunction() = std::move(play); }

} // namespace ui
