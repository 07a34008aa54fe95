# The game's small persistent values (account, session, progress flags) over the settings store.
fw_module(NAME game_preferences
  SOURCES PreferenceManager.cpp
  DEPS engine_storage)
