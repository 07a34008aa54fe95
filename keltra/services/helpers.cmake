# Text, time and random helpers shared by every subsystem.
fw_module(NAME keltra_helpers
  SOURCES StringUtils.cpp TimeUtils.cpp RandomUtils.cpp
  DEPS engine_base)
