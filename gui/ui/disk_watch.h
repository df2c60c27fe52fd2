// What a source window knows of its file on disk: the file as the window last read or wrote
// it, and the reload it last offered. Offers follow editors' manners: each change of the file
// is offered once, and after an offer the next one waits until the user has worked on the
// text again (typed, saved or reloaded), so that a program rewriting the file again and again
// does not keep asking.
#pragma once

#include <optional>
#include <string>

#include "core/platform/file_stamp.h"

namespace edumac8 {

class DiskWatch {
 public:
  // The window read or wrote the file at `path`.
  void Remember(const std::string& path);
  // The window holds a text without a file.
  void Forget();
  // Another program changed the remembered file: it is there, and not as remembered. A file
  // that went away is no change: saving creates it again and loses nothing.
  bool Changed(const std::string& path) const;
  // Whether to offer a reload now; when so, the offer is counted as made.
  bool TakeOffer(const std::string& path);
  // The user worked on the text.
  void Touched() { touchedSinceOffer_ = true; }

 private:
  std::optional<FileStamp> remembered_;
  std::optional<FileStamp> offered_;
  bool touchedSinceOffer_ = true;
};

}  // namespace edumac8
