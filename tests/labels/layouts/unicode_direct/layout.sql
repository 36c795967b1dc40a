-- A "U" field switches the label to direct output: every value of every row in one text, the
-- hexadecimal UTF-16 values decoded, no line structure, sent in UTF-8.
INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo)
  VALUES (900, 'Unicode', 'SELECT n, ''4100E3004A00'' hex FROM generate_series(1, 2) n', 1);
INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
  VALUES (1, 900, 1, 0), (2, 900, 2, 0);
INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)
  VALUES (1, 1, 'C', NULL, 0, ' ^FD'),
         (1, 2, 'V', 'FM0', 0, 'N'),
         (2, 1, 'U', NULL, 0, 'HEX'),
         (2, 2, 'C', NULL, 0, '^FS ');
