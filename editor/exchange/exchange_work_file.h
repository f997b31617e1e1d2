// A file of an export written under a temporary name beside its target and
// put in the target's place only when the export is complete: a run that
// stops, fails or is killed half-way leaves the previous file whole and no
// cut one.
#pragma once
#include <string>

class ExchangeWorkFile {
 public:
  ExchangeWorkFile() = default;
  ExchangeWorkFile(const ExchangeWorkFile&) = delete;
  ExchangeWorkFile& operator=(const ExchangeWorkFile&) = delete;
  ~ExchangeWorkFile() { Drop(); }

  // Makes the empty temporary file beside the target (a stored path) and
  // removes those that killed runs left there. False with errno set.
  bool Begin(const std::string& target);
  // The temporary file's stored path, for the writers, which open files by
  // path; empty before Begin.
  const std::string& Path() const { return stored_; }
  // Flushes the temporary file to disk and renames it over the target.
  // False with errno set; the temporary file is then gone and the target as
  // it was.
  bool Commit();
  // Removes the temporary file, if there is one.
  void Drop();

 private:
  std::string target_;  // native
  std::string temp_;    // native; empty when there is none
  std::string stored_;
};
