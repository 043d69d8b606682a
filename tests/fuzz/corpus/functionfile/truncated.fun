3 Version 1.1
x
1 