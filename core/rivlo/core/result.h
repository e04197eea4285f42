#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace rivlo::core {

// The outcome of an operation that can fail: a value, or a message for the user (Italian,
// complete, ready to show) saying what went wrong. No exception crosses the core's boundary.
template <class T> class Result
{
public:
    static Result success(T value)
    {
        Result r;
        r.m_value = std::move(value);
        return r;
    }
    static Result failure(std::string message)
    {
        Result r;
        r.m_error = std::move(message);
        return r;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // The value; only for a result that is ok().
    const T& value() const&
    {
        assert(ok());
        return *m_value;
    }
    T& value() &
    {
        assert(ok());
        return *m_value;
    }
    T&& value() &&
    {
        assert(ok());
        return std::move(*m_value);
    }
    const T* operator->() const { return &value(); }
    const T& operator*() const { return value(); }
    const std::string& error() const { return m_error; }

private:
    std::optional<T> m_value;
    std::string m_error;
};

template <> class Result<void>
{
public:
    static Result success() { return Result(); }
    static Result failure(std::string message)
    {
        Result r;
        r.m_error = std::move(message);
        r.m_failed = true;
        return r;
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return m_error; }

private:
    std::string m_error;
    bool m_failed = false;
};

} // namespace rivlo::core
