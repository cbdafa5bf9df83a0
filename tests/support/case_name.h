// Names for the cases of a parameterized test, which gtest allows letters, digits and '_' only.
#pragma once

#include <cctype>
#include <string>

// Names each case by its `name` label, every other character made '_'.
struct case_name {
    template <class Info> std::string operator()(const Info& info) const
    {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    }
};
