# The picture maths: colour matrices, filter kernels and pixel passes, zoom steps, picture
# sizes, codec choice and property texts. A program of its own, because the hue rotation fills
# program-wide matrices that the globals test expects untouched.
kolvar_test(kolvar_core_picture_tests
  SOURCES ColorMatrixTest.cpp PicturePixelsTest.cpp PictureMathTest.cpp ImagePropertiesTest.cpp
  LINKS kolvar_core_general)
