# The sound manager: switches, volumes and music fades over the engine's audio engine.
fw_module(NAME keltra_sound
  SOURCES SoundManager.cpp
  DEPS engine_audio engine_core engine_storage)
