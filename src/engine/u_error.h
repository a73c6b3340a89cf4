// The program's own exception types. A failure that must reach an outer
// caller travels as one of these; the program's entry catches it, reports
// it and ends with a non-zero status.
#pragma once
#include <stdexcept>
#include <string>

class EProgramError : public std::runtime_error {
public:
  explicit EProgramError(const std::string &Msg) : std::runtime_error(Msg) {}
};

// A file could not be opened, read or written.
class EFileError : public EProgramError {
public:
  explicit EFileError(const std::string &Msg) : EProgramError(Msg) {}
};
