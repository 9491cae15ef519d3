# Writes the bytes of INPUT to OUTPUT as a C list of hexadecimal literals
# ("0x2a,0x07,..."), to be included between the braces of an array.
# usage: cmake -DINPUT=file -DOUTPUT=file.inc -P EmbedBytes.cmake
file(READ "${INPUT}" Hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," Bytes "${Hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" Bytes "${Bytes}")
file(WRITE "${OUTPUT}" "${Bytes}\n")
