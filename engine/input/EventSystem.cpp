/*
 * Keeps two process-wide flags about the pointer and the user interface; they hold their values
 * until a setter or Reset changes them.
 */
#include "engine/input/EventSystem.h"

namespace engine {

namespace {
bool g_over = false;
bool g_pressOver = false;
}  // namespace

bool EventSystem::IsPointerOverUI() { return g_over; }
bool EventSystem::PressStartedOverUI() { return g_pressOver; }
void EventSystem::SetPointerOverUI(bool over) { g_over = over; }
void EventSystem::SetPressStartedOverUI(bool over) { g_pressOver = over; }
void EventSystem::Reset() { g_over = g_pressOver = false; }

}  // namespace engine
