#pragma once
// A problem in a content file: the file, the JSON path of the value ("/objects/0/name"),
// the line when the parser knows it, and what is wrong.

#include <string>

namespace Platform {

struct ContentError {
    std::string file;
    std::string path;
    int line = 0;
    std::string message;
    // "<file>[:<line>]: <json path>: <message>"
    std::string ToString() const;
};

}  // namespace Platform
