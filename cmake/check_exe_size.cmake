# Run after the launcher is linked (cmake -DEXE=... -DICON=... -P check_exe_size.cmake):
# says so when the executable has grown past the bound of one small file beside the game,
# and how much of it the icon takes, since a team's own icon is the usual cause. The bound is
# the unsigned executable's: a signature, added later, brings its own few KB.
set(bound 262144)  # 256 KiB
file(SIZE "${EXE}" size)
if(size GREATER bound)
  file(SIZE "${ICON}" icon_bytes)
  math(EXPR share "${icon_bytes} * 100 / ${size}")
  message(WARNING "quillstone_updater.exe is ${size} bytes, over the bound of ${bound} bytes (256 KiB, unsigned). "
                  "Its icon (${ICON}) takes ${icon_bytes} bytes of it, ${share}%. "
                  "An icon stays small when its 48 and 256 pixel images are PNG-compressed and the 16 and 32 "
                  "pixel images are plain: see \"Shipping it under your mod's name\" in docs/mod-teams.md.")
endif()
