# Reads one deployment folder the way the configure step does.
# Usage: cmake -DDIR=folder -DOUT=file.cpp -P ReadOne.cmake (from the source tree)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Deployment.cmake")
tavro_read_deployment("${DIR}" "${OUT}")
