; Exercises every instruction group of the default set except READ (an external read, which
; the engine does not model), with both outcomes of JC and JZ, a call and an interrupt
; handler at the interrupt address.
        ORG 000H
START:  MOV A,#05H
        MOV R1,#03H
        MOV R2,A
        MOV R3,#0C0H
        MOV @R3,A
        ADD A,R1
        ADD A,@R3
        ADD A,0C0H
        ADD A,#0F0H
        ADDC A,R2
        ADDC A,@R3
        ADDC A,0C0H
        SUB A,R1
        SUBC A,#20H
        AND A,R2
        OR A,#80H
        MOV 0C1H,A
        CPL A
        RL A
        RLC A
        RR A
        RRC A
        CALL SUB1
        MOV R0,#04H
LOOP:   MOV A,R0
        OUT
        SUB A,#01H
        MOV R0,A
        JZ DONE
        JMP LOOP
DONE:   IN
        ADD A,#0FFH
        JC START
        ADD A,#01H
        JC AGAIN
        NOP
AGAIN:  RLC A                   ; A = 0 and C = 1: L is 1, so Z stays 0
        MOV A,0C1H
        ADDC A,#10H
        SUBC A,R3
        SUBC A,@R3
        SUBC A,0C1H
        AND A,#0FH
        AND A,@R3
        AND A,0C1H
        OR A,R1
        OR A,@R3
        OR A,0C0H
        MOV A,@R3
        SUB A,@R3
        SUB A,0C1H
        MOV @R3,A
        WRITE 0C2H,A
        JMP START
        ORG 058H
SUB1:   MOV A,#33H
        RET
        ORG 0E0H
INTR:   CPL A
        OUT
        CPL A
        RETI
        END
