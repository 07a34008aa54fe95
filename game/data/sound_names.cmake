# The names of the game's sound effects and music, and the effect call of the game.
fw_module(NAME game_sound_names
  SOURCES SoundNames.cpp
  DEPS keltra_sound)
