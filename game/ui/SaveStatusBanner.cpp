/*
 * Polls the preference store's status in Start and again in each Update, and has Show turn it into
 * the banner's visibility and its reason line, keeping no state of its own.
 */
#include "game/ui/SaveStatusBanner.h"

using namespace engine;

std::string SaveStatusBanner::ReasonLabel(PlayerPrefs::Problem problem) {
  switch (problem) {
    case PlayerPrefs::Problem::None:
      return "";
    case PlayerPrefs::Problem::ReadOnly:
      return "THE DATA FOLDER IS READ-ONLY";
    case PlayerPrefs::Problem::DiskFull:
      return "THE DISK IS FULL";
    case PlayerPrefs::Problem::WriteError:
      return "THE DISK REPORTS AN ERROR";
  }
  return "";
}

void SaveStatusBanner::Start() { Show(PlayerPrefs::Status()); }

void SaveStatusBanner::Update() { Show(PlayerPrefs::Status()); }

void SaveStatusBanner::Show(const PlayerPrefs::SaveStatus& status) {
  const bool failing = status.problem != PlayerPrefs::Problem::None;
  if (reasonText && failing) reasonText->text = ReasonLabel(status.problem);
  // SetActive runs only when the visibility has to change, so a lasting problem does not
  // re-activate the banner every frame.
  if (banner && banner->activeSelf() != failing) banner->SetActive(failing);
}
