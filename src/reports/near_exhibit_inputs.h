// What the near mode's exhibit says of its inputs: the FCC's files are too large to print, so
// each is named with its size and time, and the records the exhibit rests on by file and line.
#pragma once

#include "near/near_question.h"
#include "reports/exhibit_context.h"

#include <string>
#include <vector>

// `option` as typed ("--asr"), `path` a zip or a directory; nothing for an empty path.
exhibit_input near_exhibit_files(const std::string& option, const std::string& path);
// The stations' and the structures' records of `systems` and `answer`, by file and line, each once.
exhibit_input near_exhibit_records(
    const std::vector<const fcc::am_antenna_system*>& systems, const near_answer& answer);
