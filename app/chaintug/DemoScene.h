#pragma once

// A tiny scene for checking the engine and the console without the game.
void RegisterDemoScenes();
