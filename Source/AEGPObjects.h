// The program-wide error type.
#pragma once

#include <stdexcept>
#include <string>

#include "AE_Effect.h"

// A standard runtime error that carries a host error code. Thrown by value, caught by reference;
// EffectMain turns it into the command's return code (writing the message when there is one).
class Exception : public std::runtime_error {
public:
    explicit Exception(int err) : std::runtime_error(""), mErr(err) {}
    Exception(int err, const std::string& message) : std::runtime_error(message), mErr(err) {}

    PF_Err GetErr() const { return mErr; }

private:
    PF_Err mErr;
};
