; X gange Y
; maks 200 er for lidt til 7 gange 100
3 4 => 12
0 9 => 0
maks 200
7 100 => 700
