# kelpack pack leaving files out: by --exclude and by the skin folder's
# .kelpackignore. What they name is missing from the packed folder, the
# ignore file too; every other file is there.
# -DKELPACK=... -DWINE_ENV=... -DSKIN=samples/skin -DWORK=scratch folder
file(REMOVE_RECURSE ${WORK})
set(source ${WORK}/skin)
file(COPY ${SKIN}/ DESTINATION ${source})
foreach(extra notes.txt common/todo.txt drafts/button.psd common/images/big.PSD common/drafts/old.png)
    file(WRITE ${source}/${extra} "authoring file\n")
endforeach()
file(WRITE ${source}/.kelpackignore "# authoring files\n\n*.psd  \ndrafts/\n")

include(${CMAKE_CURRENT_LIST_DIR}/run_checked.cmake)
kel_run_checked(EXPECT 0 COMMAND ${WINE_ENV} run ${KELPACK} pack ${source} ${WORK}/packed --exclude skin.lua
                --exclude common/*.txt)
if(NOT out MATCHES ", 6 left out")
    message(FATAL_ERROR "kelpack pack: 6 files left out expected\n${out}${err}")
endif()

set(left_out skin.lua common/todo.txt drafts/button.psd common/images/big.PSD common/drafts/old.png .kelpackignore)
file(GLOB_RECURSE files RELATIVE ${source} ${source}/*)
foreach(file IN LISTS files)
    list(FIND left_out ${file} excluded)
    if(excluded EQUAL -1 AND NOT EXISTS ${WORK}/packed/${file})
        message(FATAL_ERROR "${file} was left out")
    elseif(NOT excluded EQUAL -1 AND EXISTS ${WORK}/packed/${file})
        message(FATAL_ERROR "${file} was packed")
    endif()
endforeach()
if(NOT EXISTS ${WORK}/packed/notes.txt)
    message(FATAL_ERROR "common/*.txt left out notes.txt of the top folder")
endif()
