// A step's Result as a test assertion, its reason shown when it failed.
#pragma once

#include <gtest/gtest.h>

#include "vorlek/result.h"

namespace vorlek {

template <typename T>
::testing::AssertionResult Saved(const Result<T>& result) {
    if (result) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed: " << result.Reason();
}

}  // namespace vorlek
