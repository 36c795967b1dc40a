#pragma once

#include <QString>
#include <functional>

namespace ui {

// The system beep and the playing of a sound file. Tests install their own functions to count
// what would have sounded.
class SystemSound {
public:
    using Beep = std::function<void()>;
    using Play = std::function<bool(const QString &path)>;

    static void beep();
    // Plays the file in the background; false when no player could start it.
    static bool play(const QString &path);

    // Replace the beep / the player (an empty function restores the real one).
    static void setBeep(Beep beep);
    static void setPlay(Play play);
};

} // namespace ui
