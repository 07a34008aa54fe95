# Delayed calls, recursive fades and node helpers, and the shared action factories.
fw_module(NAME keltra_animations
  SOURCES NodeUtils.cpp Animation.cpp
  DEPS engine_core keltra_helpers)
