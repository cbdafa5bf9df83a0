// `kelmovix near --mom`: the moment-method cross-check of every pair with a textbook
// estimate, as `batch --mom` gives it, many pairs to a nec2c process on every CPU.
#pragma once

#include "cases/mom_case.h"
#include "near/near_question.h"
#include "reports/near_output.h"

// The cross-check's columns, one row of cells a pair of `answer`.
// `efficiency` is the one the estimates were made with.
near_extra_columns near_mom_run(const near_answer& answer, const mom_settings& settings, double efficiency);
