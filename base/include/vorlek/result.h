// How a step that may fail reports: its value, or the reason it failed, in
// words fit to show the player. Every part of the program reports failures
// this one way, and passes a failure it does not handle up with VORLEK_TRY or
// VORLEK_TRY_ASSIGN.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace vorlek {

// The reason of a failure, for a Result of any type.
struct Failure {
    std::string reason;
};

template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : reason_(std::move(failure.reason)) {}

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Why it failed; empty when it did not.
    const std::string& Reason() const { return reason_; }
    // The failure, for a Result of another type; only of one that failed.
    Failure TakeFailure() { return Failure{std::move(reason_)}; }

  private:
    std::optional<T> value_;
    std::string reason_;
};

// A step that gives nothing but may fail.
template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : failed_(true), reason_(std::move(failure.reason)) {}

    explicit operator bool() const { return !failed_; }
    const std::string& Reason() const { return reason_; }
    Failure TakeFailure() { return Failure{std::move(reason_)}; }

  private:
    bool failed_ = false;
    std::string reason_;
};

}  // namespace vorlek

// In a function that returns a Result of any type: returns the failure of
// step, a Result of any type, when it failed, and goes on when it did not.
#define VORLEK_TRY(step)                                                                      \
    do {                                                                                      \
        if (auto vorlek_try_result_ = (step); !vorlek_try_result_)                            \
            return vorlek_try_result_.TakeFailure();                                          \
    } while (false)

// The same for a step that gives a value: declares or assigns target with it.
// Written as statements of its own, not as an expression: the value is not
// there on the failing path.
//     VORLEK_TRY_ASSIGN(RecordingSource source, RecordingSource::Open(file));
#define VORLEK_TRY_ASSIGN(target, step) \
    VORLEK_TRY_ASSIGN_AT_(VORLEK_TRY_JOIN_(vorlek_try_result_, __LINE__), target, step)
#define VORLEK_TRY_ASSIGN_AT_(result, target, step) \
    auto result = (step);                           \
    if (!result) return result.TakeFailure();       \
    target = std::move(*result)
#define VORLEK_TRY_JOIN_(a, b) VORLEK_TRY_JOIN2_(a, b)
#define VORLEK_TRY_JOIN2_(a, b) a##b
