#pragma once

// Shared by the libFuzzer targets: the input as Qt bytes, and a check that stops the run with
// a message when a parser breaks one of its own promises (libFuzzer keeps the input).

#include "platform/files/error.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace kraeved::fuzz {

inline QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

inline void check(bool ok, const char *what)
{
    if (!ok)
        fail(what);
}

// Runs a read that a damaged input may make fail; the only failure allowed is Error with a
// message.
template <typename F> void tolerate(F &&read)
{
    try {
        std::invoke(read);
    } catch (const Error &e) {
        check(!e.message().isEmpty(), "an error without a message");
    }
}

} // namespace kraeved::fuzz
