# The file manager's screen tests run the recorder with a failing USB key (built by the storage tests).
add_dependencies(tests_filemanager_x11 vkr7395_cle_defaillante)
