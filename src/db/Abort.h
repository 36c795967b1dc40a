#pragma once

#include <exception>

namespace db
{

// The silent stop of an action: the screen's guard swallows it without a message. Deliberately
// not a db::Error, so that handlers catching database errors let it pass.
class Abort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

} // namespace db
