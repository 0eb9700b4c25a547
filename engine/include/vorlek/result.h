// How a step that may fail reports: its value, or the reason it failed, in
// words fit to show the player. Every part of the program reports failures
// this one way.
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

  private:
    bool failed_ = false;
    std::string reason_;
};

}  // namespace vorlek
