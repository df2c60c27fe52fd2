/*
 * Tracks the stamp of a source window's file. Remember and Forget reset the offer state. Changed
 * compares the file's current stamp with the remembered one. TakeOffer allows one offer per
 * distinct stamp, and after an offer none until Touched, Remember or Forget runs again.
 */
#include "gui/ui/disk_watch.h"

namespace edumac8 {

void DiskWatch::Remember(const std::string& path) {
  remembered_ = StampOf(path);
  offered_.reset();
  touchedSinceOffer_ = true;
}

void DiskWatch::Forget() {
  remembered_.reset();
  offered_.reset();
  touchedSinceOffer_ = true;
}

bool DiskWatch::Changed(const std::string& path) const {
  if (!remembered_) return false;
  const FileStamp now = StampOf(path);
  return now.exists && now != *remembered_;
}

bool DiskWatch::TakeOffer(const std::string& path) {
  if (!touchedSinceOffer_ || !Changed(path)) return false;
  const FileStamp now = StampOf(path);
  // A stamp that was already offered is not offered again, even after the user touched the text.
  if (offered_ == now) return false;
  offered_ = now;
  touchedSinceOffer_ = false;
  return true;
}

}  // namespace edumac8
