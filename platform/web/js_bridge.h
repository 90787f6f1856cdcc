// The functions the web backend calls in the page's JavaScript, one group per
// library file in js/. Strings are UTF-8; a returned char* is allocated with
// malloc and freed by the caller. Main thread only.
#pragma once

extern "C" {

// --- js/library_audio.js: Web Audio on the AudioContext the page unlocked.
// Buses: 0 effects, 1 music.
int brightpath_audio_available();
// Fetches and decodes `url` once; plays it when ready unless stopped first.
void brightpath_audio_play(unsigned id, const char* url, const char* name, int bus, int loop,
                           float pitch, float pan, float gain);
void brightpath_audio_preload(const char* url, const char* name);
void brightpath_audio_stop(unsigned id);
void brightpath_audio_stop_bus(int bus);
// Whether `id` is playing or still waiting for its sound to decode.
int brightpath_audio_is_active(unsigned id);
void brightpath_audio_set_volume(int bus, float volume);
void brightpath_audio_set_suspended(int suspended);

// --- js/library_storage.js: window.localStorage.
// The item's text with *status 0, or 3 when it held NUL or unpaired
// surrogates (given as U+FFFD: not what was stored); or null with *status 1
// (absent), or *status 2 and the browser's reason (storage unusable).
char* brightpath_storage_read(const char* item, int* status);
// Null on success, otherwise the browser's reason.
char* brightpath_storage_write(const char* item, const char* text);
// Keeps an exact copy of the item aside (bounded, oldest copies dropped
// first): "kept:<name>[ (how much)]" or "error:<reason>".
char* brightpath_storage_keep_damaged(const char* item);
// From now on, calls brightpath_web_storage_changed() whenever another tab
// changes the item.
void brightpath_storage_watch(const char* item);
// Where the browser has Web Locks: takes the item's lock, which every tab of
// the game takes for this, and calls brightpath_web_storage_confirm() while
// holding it. Returns 0 (and does nothing) without Web Locks.
int brightpath_storage_confirm_locked(const char* item);

// --- js/library_page.js: the page around the canvas.
// The running screen's name, for the page and its tests.
void brightpath_page_scene_shown(const char* name);
// A frame was drawn after `seconds` of game time.
void brightpath_page_frame_drawn(double seconds);
// The game plays the content pack `tag` (at launch and after the corner's switch).
void brightpath_page_content_chosen(const char* tag);
// The browser's yes/no question; 1 for yes.
int brightpath_page_confirm(const char* question);
// Opens an http(s) address in a new tab; 0 when refused or blocked.
int brightpath_page_open(const char* url);
// The game cannot run here; the page says so in words a parent reads.
void brightpath_page_failed(const char* reason);
// Stops the game's page: the goodbye screen replaces the canvas.
void brightpath_page_goodbye();
// Whether every file the named screen loads is in the game's file system
// (1), or still on its way (0).
int brightpath_page_screen_ready(const char* screen);
// The named screen is wanted next: the page fetches its files first.
void brightpath_page_hurry_screen(const char* screen);
}
