# The last frame of a headless run: the last PNG file, in name order, of the
# folder FRAMES, copied to OUT.
#   cmake -DFRAMES=folder -DOUT=file -P lastframe.cmake
file(GLOB frames ${FRAMES}/*.png)
if(NOT frames)
  message(FATAL_ERROR "no frame in ${FRAMES}")
endif()
list(SORT frames)
list(GET frames -1 last)
file(COPY_FILE ${last} ${OUT} ONLY_IF_DIFFERENT)
