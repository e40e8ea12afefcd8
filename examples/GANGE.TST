; X gange Y
3 4 => 12
0 9 => 0
maks 200
7 100 => 700
